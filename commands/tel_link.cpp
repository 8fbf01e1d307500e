// tel: URIs and plain numbers made into the number the dialer dials.
// No global state.
#include "commands/tel_link.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "settings/config.h"

namespace {

// The book's number field holds 19 characters.
constexpr size_t NUMBER_MAX = 19;

// The cast to unsigned char matters because tolower is undefined for a negative char, which a
// UTF-8 byte can be.
std::string lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// %XX undone; false on a broken escape.
bool percent_decoded(const std::string& text, std::string* out) {
  // Decoded bytes are appended to out, which callers pass in empty; on a false return it may
  // already hold the part before the broken escape.
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '%') {
      out->push_back(text[i]);
      continue;
    }
    // Two characters must follow the %, so "%4" at the end fails. Both are checked as hex digits
    // first because stoi would throw on other text or take a sign or a space.
    if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
      return false;
    out->push_back(char(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
    i += 2;
  }
  return true;
}

// Digits and what RFC 3966 allows between them (- . ( )), with the tone
// keys of a local number; at least one digit.
bool dialable(const std::string& text, bool global) {
  bool digit = false;
  // A global number's leading + is skipped here, so the caller must have seen it at index 0; a +
  // anywhere else is refused.
  for (size_t i = global ? 1 : 0; i < text.size(); i++) {
    char c = text[i];
    if (c >= '0' && c <= '9')
      digit = true;
    else if (std::strchr("-.() ", c) == nullptr && (global || std::strchr("*#ABCDabcd", c) == nullptr))
      return false;
  }
  return digit;
}

}  // namespace

// Writes *number only on success and *problem only on failure. The text is split, decoded, checked
// and then put together as context, number and extension.
bool tel_link_number(const std::string& link, std::string* number, std::string* problem) {
  std::string rest = link;
  bool uri = lower(rest.substr(0, 4)) == "tel:";
  if (uri) rest = rest.substr(4);
  std::vector<std::string> parts;
  // Splitting comes before decoding, so an escaped semicolon (%3B) stays inside its part. At least
  // one part is always pushed, even for empty text, which makes parts[0] valid below.
  for (size_t start = 0;;) {
    size_t semicolon = rest.find(';', start);
    parts.push_back(rest.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
    if (semicolon == std::string::npos) break;
    start = semicolon + 1;
  }
  if (!uri && parts.size() > 1) {
    *problem = "\"" + shown_in_message(link) + "\" is no number; a link with parameters starts tel:";
    return false;
  }
  std::string digits;
  if (!percent_decoded(parts[0], &digits)) {
    *problem = "\"" + shown_in_message(link) + "\" has a broken %-escape";
    return false;
  }
  // Tested after decoding, so "%2B82..." counts as global too.
  bool global = !digits.empty() && digits[0] == '+';
  if (!dialable(digits, global)) {
    *problem = "\"" + shown_in_message(link) + "\" is no telephone number (digits, + and - . ( ) between them)";
    return false;
  }
  std::string extension, context;
  for (size_t i = 1; i < parts.size(); i++) {
    std::string parameter;
    if (!percent_decoded(parts[i], &parameter)) {
      *problem = "\"" + shown_in_message(link) + "\" has a broken %-escape";
      return false;
    }
    size_t equals = parameter.find('=');
    std::string name = lower(parameter.substr(0, equals));
    std::string value = equals == std::string::npos ? "" : parameter.substr(equals + 1);
    if (name == "ext") {
      // A repeated ;ext= replaces the earlier one, and separators are dropped: "1-2" gives "12".
      extension.clear();
      for (char c : value)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '*' || c == '#') extension.push_back(c);
      if (extension.empty()) {
        *problem = "the extension \"" + shown_in_message(value) + "\" has no digits";
        return false;
      }
    } else if (name == "phone-context") {
      context = value;
    } else if (name == "isub") {
      *problem = "an ISDN subaddress (;isub=) cannot be dialed by a modem";
      return false;
    }
    // Other parameters do not change what is dialed (RFC 3966 lets them pass).
  }
  // An empty ;phone-context= counts as absent. A plain number needs none.
  if (!global && uri && context.empty()) {
    *problem = "\"" + shown_in_message(link) + "\" is a local number without ;phone-context=";
    return false;
  }
  // For a global number the context is ignored, whatever it holds.
  if (!global && !context.empty()) {
    if (context[0] != '+' || !dialable(context, true)) {
      *problem = "the number is local to \"" + shown_in_message(context) +
                 "\", which tells no digits to dial; give the whole number (+CC...)";
      return false;
    }
    // "+82-2" and "123-4567" become "+82-2-123-4567".
    digits = context + "-" + digits;
  }
  // The extension after a pause, as the dialer's "," waits a second.
  if (!extension.empty()) digits += "," + extension;
  // Measured last, since context and extension count too, as do the separators:
  // "+82-2-123-4567,12" is 17 characters and fits.
  if (digits.size() > NUMBER_MAX) {
    *problem = "\"" + shown_in_message(digits) + "\" is " + std::to_string(digits.size()) + " characters, over the " +
               std::to_string(NUMBER_MAX) + " of the phone book's number";
    return false;
  }
  *number = digits;
  return true;
}
