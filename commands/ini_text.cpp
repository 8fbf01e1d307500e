// A small INI reader that keeps line numbers, and the writer of its lines,
// for the exported texts.
#include "commands/ini_text.h"

#include "commands/field_text.h"

namespace {

// The carriage return counts as a blank here, so a line ending in CR LF parses like one ending in
// LF alone. A line of nothing but blanks comes back as "", which parse_ini skips.
std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

std::vector<IniSection> parse_ini(const std::string& text, ProblemList* problems) {
  std::vector<IniSection> sections;
  size_t start = 0;
  // A byte-order mark some editors put first is no part of the text.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  size_t held = 0;  // sections and keys kept
  for (int number = 1; start < text.size(); number++) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // Counts just the lines that would be stored: a closed [section], or a line with = once a
    // section is open. Refused lines do not use up the limit, and entry 20,001 ends the reading
    // with the sections so far still returned.
    bool holds = line[0] == '[' ? line.back() == ']' : line.find('=') != std::string::npos && !sections.empty();
    if (holds && ++held > INI_MAX_ENTRIES) {
      problems->push_back(std::to_string(number) + ": over " + std::to_string(INI_MAX_ENTRIES) +
                          " sections and keys, more than any menu or phone book holds");
      break;
    }
    if (line[0] == '[') {
      // This test also stops a lone "[", whose last character is the bracket itself, so the substr
      // below has at least two characters to work on.
      if (line.back() != ']') {
        problems->push_back(std::to_string(number) + ": a section line must end with ]");
        continue;
      }
      sections.push_back({number, trimmed(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    // The first = splits the line, so a value may hold more of them: "title = a = b" gives the key
    // "title" and the value "a = b".
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      problems->push_back(std::to_string(number) + ": expected \"key = value\" or [section]");
    } else if (sections.empty()) {
      problems->push_back(std::to_string(number) + ": \"" + trimmed(line.substr(0, equals)) +
                          "\" comes before any [section]");
    } else {
      sections.back().keys.push_back({number, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))});
    }
  }
  return sections;
}

void ini_put(std::string* out, const std::string& key, const std::string& value) {
  *out += key + (value.empty() ? " =\n" : " = " + value + "\n");
}

void ini_put_field(std::string* out, const char* key, const char* field, size_t size) {
  ini_put(out, key, field_value(field, size));
  std::string rest = field_rest(field, size);
  if (!rest.empty()) ini_put(out, std::string(key) + "_rest", rest);
}
