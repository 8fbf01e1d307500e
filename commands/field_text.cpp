// Record fields as exported values and back.
#include "commands/field_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formats/text_code.h"

namespace {

// Two digits are written for each byte, so an escape is six characters long, which is the step
// value_to_johab takes over it: byte 0x0A becomes \x{0A}.
void append_escape(uint8_t byte, std::string* out) {
  char escape[8];
  snprintf(escape, sizeof escape, "\\x{%02X}", byte);
  *out += escape;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An escape \x{HH} at text[at]: its byte, or -1.
int escape_at(const std::string& text, size_t at) {
  // All six characters must be present before the two digits are read, so an escape cut off by the
  // end of the text counts as plain text.
  if (text.compare(at, 3, "\\x{") != 0 || at + 5 >= text.size() || text[at + 5] != '}') return -1;
  int high = hex_digit(text[at + 3]), low = hex_digit(text[at + 4]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

std::string johab_to_value(const std::string& johab) {
  std::string out;
  for (size_t i = 0; i < johab.size(); i++) {
    uint8_t c = uint8_t(johab[i]);
    bool edge = i == 0 || i + 1 == johab.size();
    // Blanks at either end would be lost to the trimming of the line, and a
    // backslash that would read as an escape must be one itself.
    if (c < 0x20 || c == 0x7F || (c == ' ' && edge) || (c == '\\' && johab.compare(i, 3, "\\x{") == 0)) {
      append_escape(c, &out);
    } else if (c < 0x80) {
      out.push_back(char(c));
    } else if (i + 1 < johab.size() && johab_pair_to_utf8(c, uint8_t(johab[i + 1]), &out)) {
      // The pair used two bytes; the loop's own step passes only one of them.
      i++;
    } else {
      // A high byte that ends the text or forms no pair is escaped alone, and the byte after it is
      // then looked at afresh.
      append_escape(c, &out);
    }
  }
  return out;
}

bool value_to_johab(const std::string& value, std::string* johab, std::string* problem) {
  johab->clear();
  for (size_t at = 0; at < value.size();) {
    int escaped = escape_at(value, at);
    // Escapes are taken before any decoding, so their bytes skip the Johab conversion. A Johab
    // text \x{41} is exported as \x{5C}x{41}: here the escape gives the backslash back, and x{41}
    // follows as ordinary characters.
    if (escaped >= 0) {
      johab->push_back(char(escaped));
      at += 6;
      continue;
    }
    size_t start = at;
    long cp = next_code_point(value, &at);
    std::string one;
    if (cp < 0 || !utf8_to_johab(value.substr(start, at - start), &one, problem)) {
      // The conversion was not called for a broken sequence, so the message is set here; otherwise
      // its own message stands. *johab keeps what was converted before the failure.
      if (cp < 0) *problem = "a broken UTF-8 sequence";
      return false;
    }
    *johab += one;
  }
  return true;
}

std::string field_value(const char* field, size_t size) {
  return johab_to_value(std::string(field, strnlen(field, size)));
}

std::string field_rest(const char* field, size_t size) {
  size_t length = strnlen(field, size);
  // With no NUL in the field, or one only in its last byte, nothing can follow the text.
  if (length + 1 >= size) return "";
  size_t end = size;
  while (end > length + 1 && field[end - 1] == 0) end--;
  // Zeros at the end are dropped, since fill_johab_field clears the field first. In 8 bytes
  // holding "AB", 00, 00, 05, 00, 00, 00, length is 2 and end falls to 5, giving "00 05".
  return hex_bytes(reinterpret_cast<const uint8_t*>(field) + length + 1, end - length - 1);
}

bool fill_field(const std::string& value, const std::string& rest, size_t max_text, char* field, size_t size,
                std::string* problem) {
  std::string johab;
  return value_to_johab(value, &johab, problem) && fill_johab_field(johab, rest, max_text, field, size, problem);
}

bool fill_johab_field(const std::string& johab, const std::string& rest, size_t max_text, char* field, size_t size,
                      std::string* problem) {
  // field_value stops at the first NUL, so one inside the text would cut it short on the next
  // export.
  if (johab.find('\0') != std::string::npos) {
    *problem = "a text cannot hold the byte 00";
    return false;
  }
  if (johab.size() > max_text) {
    *problem = std::to_string(johab.size()) + " bytes, over the " + std::to_string(max_text) + " the field holds";
    return false;
  }
  std::vector<uint8_t> after;
  if (!parse_hex(rest, &after)) {
    *problem = "the bytes after the text must be hex pairs";
    return false;
  }
  // The 1 is the terminating NUL, required even when no bytes follow: a text of 5 bytes in a field
  // of 8 leaves room for 2 more.
  if (johab.size() + 1 + after.size() > size) {
    *problem = "the text and the bytes after it take more than the field's " + std::to_string(size) + " bytes";
    return false;
  }
  // Every check comes before this, so a refused value leaves the field as it was. Clearing also
  // supplies the terminator.
  memset(field, 0, size);
  memcpy(field, johab.data(), johab.size());
  if (!after.empty()) memcpy(field + johab.size() + 1, after.data(), after.size());
  return true;
}

std::string hex_bytes(const uint8_t* bytes, size_t size) {
  std::string out;
  for (size_t i = 0; i < size; i++) {
    char pair[4];
    snprintf(pair, sizeof pair, "%02x", bytes[i]);
    if (i > 0) out.push_back(' ');
    out += pair;
  }
  return out;
}

bool parse_hex(const std::string& text, std::vector<uint8_t>* bytes) {
  bytes->clear();
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\t') {
      i++;
      continue;
    }
    int high = hex_digit(text[i]), low = i + 1 < text.size() ? hex_digit(text[i + 1]) : -1;
    // Blanks may stand between pairs but not inside one: "0a1B" gives two bytes, "0 a" fails.
    // Empty text succeeds with no bytes.
    if (high < 0 || low < 0) return false;
    bytes->push_back(uint8_t(high * 16 + low));
    i += 2;
  }
  return true;
}

bool parse_number(const std::string& text, long low, long high, long* number) {
  // strtol would turn empty text into 0 with nothing left over, which the test below would accept.
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long value = strtol(text.c_str(), &end, 10);
  // errno reports a number too big for long, and *end a leftover such as the x of "12x"; *number
  // is unchanged on failure.
  if (errno != 0 || *end != 0 || value < low || value > high) return false;
  *number = value;
  return true;
}

std::string control_byte_problem(const std::string& text) {
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes
    // without the cast.
    uint8_t byte = uint8_t(c);
    if (byte < 0x20 || byte == 0x7F) {
      char code[8];
      snprintf(code, sizeof code, "%02X", byte);
      return std::string("holds the control byte 0x") + code + ", which no text may hold";
    }
  }
  return "";
}

std::string dial_string_problem(const std::string& number) {
  for (char c : number) {
    bool dial = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                std::strchr("*#,+-(). ", c) != nullptr;
    // strchr also finds the NUL that ends its list, so a zero byte needs its own test.
    if (!dial || c == 0) return "may hold only digits, letters, * # , + - ( ) . and blanks, what a modem dials";
  }
  return "";
}
