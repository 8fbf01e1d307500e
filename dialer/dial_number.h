// Numbers as a phone dials them: the stored number made into what the modem
// dials (separators dropped, +CC of the dialer's country as the national
// number, other + numbers through the international prefix, the dial prefix
// before it) and the dial command around it. No global state.
#pragma once
#include <string>

// The dial settings (country_code, international_prefix, dial_prefix,
// dial_command, dial_suffix) with their defaults.
struct DialPlan {
  std::string country_code = "82";
  std::string international_prefix = "001";
  std::string dial_prefix;
  std::string dial_command = "ATDT";
  std::string dial_suffix;
};

// The plan the settings give (MIBO_COUNTRY_CODE ... or mibo.conf).
DialPlan dial_plan_from_settings();

// What is dialed for number as stored: blanks, dashes, dots and brackets
// dropped; "+82 10-9876-5432" in country 82 as 01098765432, "+1 212 ..." as
// the international prefix and 1212...; the dial prefix in front. The
// modem's dial modifiers ("," a pause, W, *, #) stay where they are.
std::string dialed_digits(const std::string& number, const DialPlan& plan);

// The dial command for what dialed_digits gave: ATDT + digits + suffix,
// without the CR that ends it.
std::string dial_command_text(const std::string& dialed, const DialPlan& plan);

// True when the command ends in ';': a voice call that the phone keeps.
bool dial_is_voice_call(const DialPlan& plan);
