// The INI-like text of the menu and phone book exports: "[section]" lines,
// "key = value" lines, blank lines and lines starting with # or ; as comments.
// Each line keeps its number for the messages; the writers of the exports
// put their lines with ini_put. No global state.
#pragma once
#include <string>
#include <vector>

#include "commands/problem_list.h"

struct IniLine {
  int line = 0;
  std::string key;
  std::string value;  // blanks around it removed
};

struct IniSection {
  int line = 0;
  std::string name;  // the text between the brackets, blanks around it removed
  std::vector<IniLine> keys;
};

// A full phone book is some 9,400 sections and keys, a full menu fewer.
constexpr size_t INI_MAX_ENTRIES = 20000;

// Parses text. A line that is neither a section, a key nor a comment, or a key
// before the first section, is a problem "LINE: what is wrong" in *problems.
// Past INI_MAX_ENTRIES sections and keys the text is no menu or book: one
// problem, and the rest is not read.
std::vector<IniSection> parse_ini(const std::string& text, ProblemList* problems);

// Adds the line "key = value" to *out ("key =" for an empty value).
void ini_put(std::string* out, const std::string& key, const std::string& value);
// Adds a record's text field (size bytes) as its key's line, and when bytes
// stand after its NUL, the line "key_rest = HEX" that brings them back.
void ini_put_field(std::string* out, const char* key, const char* field, size_t size);
