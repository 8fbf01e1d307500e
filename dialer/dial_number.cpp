// Numbers as a phone dials them, from the dial settings. No global state.
#include "dialer/dial_number.h"

#include <cstring>

#include "settings/config.h"

namespace {

// What people write between digits and the modem cannot take.
bool is_separator(char c) { return std::strchr(" \t-.()[]", c) != nullptr; }

std::string setting_or(const char* variable, const std::string& fallback) {
  const char* value = setting_text(variable);
  return value != nullptr ? std::string(value) : fallback;
}

}  // namespace

DialPlan dial_plan_from_settings() {
  DialPlan plan;
  plan.country_code = setting_or("MIBO_COUNTRY_CODE", plan.country_code);
  plan.international_prefix = setting_or("MIBO_INTERNATIONAL_PREFIX", plan.international_prefix);
  plan.dial_prefix = setting_or("MIBO_DIAL_PREFIX", plan.dial_prefix);
  plan.dial_command = setting_or("MIBO_DIAL_COMMAND", plan.dial_command);
  plan.dial_suffix = setting_or("MIBO_DIAL_SUFFIX", plan.dial_suffix);
  return plan;
}

std::string dialed_digits(const std::string& number, const DialPlan& plan) {
  std::string kept;
  for (char c : number)
    if (!is_separator(c)) kept.push_back(c);
  if (kept.empty() || kept[0] != '+') return plan.dial_prefix + kept;
  std::string international = kept.substr(1);
  const std::string& country = plan.country_code;
  if (!country.empty() && international.compare(0, country.size(), country) == 0) {
    // The national number: the trunk 0 and the rest ("+82 010-..." already has its 0).
    std::string national = international.substr(country.size());
    // Built by appending, which GCC 12 does not take for an overlapping copy as it takes insert.
    std::string dialed = plan.dial_prefix;
    if (national.empty() || national[0] != '0') dialed.push_back('0');
    return dialed + national;
  }
  return plan.dial_prefix + plan.international_prefix + international;
}

std::string dial_command_text(const std::string& dialed, const DialPlan& plan) {
  return plan.dial_command + dialed + plan.dial_suffix;
}

bool dial_is_voice_call(const DialPlan& plan) { return !plan.dial_suffix.empty() && plan.dial_suffix.back() == ';'; }
