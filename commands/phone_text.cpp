// The phone book's own text, vCard and CSV.
#include "commands/phone_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "commands/field_text.h"
#include "commands/ini_text.h"
#include "formats/hangul_compose.h"
#include "formats/text_code.h"

namespace {

// Builds the "12: what" form the import problems share; the number is a line of the imported text,
// counted from 1.
std::string at_line(int line, const std::string& what) { return std::to_string(line) + ": " + what; }

// No name or number is longer; a longer value of a vCard or CSV file is
// refused before it is copied about.
constexpr size_t VALUE_MAX = 4096;

// Entries past what a book holds could never be added: the reader stops
// there rather than collect them.
bool room_in_book(int line, const std::vector<PhoneEntry>* entries, ProblemList* problems) {
  if (entries->size() < size_t(PHONE_MAX_ENTRIES)) return true;
  problems->push_back(at_line(line, "more than the " + std::to_string(PHONE_MAX_ENTRIES) + " entries a book holds"));
  return false;
}

}  // namespace

bool make_phone_entry(const std::string& name, const std::string& number, PhoneEntry* entry, std::string* problem) {
  memset(entry, 0, sizeof *entry);
  std::string johab;
  if (!utf8_to_johab(name, &johab, problem)) {
    *problem = "name \"" + name + "\": " + *problem;
    return false;
  }
  if (johab.size() > size_t(PHONE_TEXT_MAX)) {
    *problem = "name \"" + name + "\" is " + std::to_string(johab.size()) + " bytes, over the " +
               std::to_string(PHONE_TEXT_MAX) + " the book holds";
    return false;
  }
  if (std::string control = control_byte_problem(johab); !control.empty()) {
    *problem = "name \"" + name + "\" " + control;
    return false;
  }
  if (std::string dial = dial_string_problem(number); !dial.empty()) {
    *problem = "number \"" + number + "\" " + dial;
    return false;
  }
  if (number.size() > size_t(PHONE_TEXT_MAX)) {
    *problem = "number \"" + number + "\" is " + std::to_string(number.size()) + " bytes, over the " +
               std::to_string(PHONE_TEXT_MAX) + " the book holds";
    return false;
  }
  memcpy(entry->name, johab.data(), johab.size());
  memcpy(entry->number, number.data(), number.size());
  return true;
}

namespace {

// A longer name is cut to fit the book; one longer than this is no name.
constexpr size_t NAME_CUT_MAX_BYTES = 1024;

// The first character of a label, as its short form (휴대폰 → 휴).
std::string label_short_form(const std::string& label) {
  size_t at = 0;
  if (next_code_point(label, &at) < 0 || at >= label.size()) return "";
  return label.substr(0, at);
}

// A contact's entry: the label kept, shortened or left out, the name cut,
// the number refused for this entry alone; a notice for each. false (with a
// notice, or a problem for what no entry may hold) when it is not taken.
bool contact_entry(int line, const std::string& raw_name, const std::string& label, const std::string& number,
                   PhoneEntry* entry, ProblemList* problems, ContactImport* import) {
  ProblemList ignored;
  ProblemList& notices = import != nullptr ? import->notices : ignored;
  // A name of kilobytes is no contact's: refused, as the book's own text refuses it.
  if (raw_name.size() > NAME_CUT_MAX_BYTES) {
    problems->push_back(at_line(line, "name \"" + raw_name + "\" is " + std::to_string(raw_name.size()) +
                                          " bytes, over the " + std::to_string(PHONE_TEXT_MAX) + " the book holds"));
    return false;
  }
  std::string name = hangul_composed(raw_name);
  if (number.size() > size_t(PHONE_TEXT_MAX)) {
    if (import != nullptr) import->skipped++;
    notices.push_back(at_line(line, "skipped: the number \"" + number + "\" of \"" + name + "\" is " +
                                        std::to_string(number.size()) + " bytes, over the " +
                                        std::to_string(PHONE_TEXT_MAX) + " the book holds"));
    return false;
  }
  std::string johab, problem;
  if (!utf8_to_johab(name, &johab, &problem)) {
    problems->push_back(at_line(line, "name \"" + name + "\": " + problem));
    return false;
  }
  std::string full = name;
  if (!label.empty()) {
    // The label goes first, shortened, then whole, so that the name is kept.
    std::string labelled, short_form = label_short_form(label);
    for (const std::string& tried : {label, short_form}) {
      std::string candidate;
      if (tried.empty() || !utf8_to_johab(name + " " + tried, &candidate, &problem)) continue;
      if (candidate.size() <= size_t(PHONE_TEXT_MAX)) {
        labelled = name + " " + tried;
        break;
      }
    }
    full = labelled.empty() ? name : labelled;
    if (full != name + " " + label)
      notices.push_back(at_line(line, "the type \"" + label + "\" of \"" + name + "\" is " +
                                          (labelled.empty() ? std::string("left out") : "shortened") +
                                          " to fit the book's " + std::to_string(PHONE_TEXT_MAX) + " bytes"));
    utf8_to_johab(full, &johab, &problem);
  }
  if (johab.size() > size_t(PHONE_TEXT_MAX)) {
    std::string cut = cut_johab(johab, PHONE_TEXT_MAX);
    if (import != nullptr) import->cut++;
    notices.push_back(at_line(line, "the name \"" + full + "\" is cut to \"" + johab_to_utf8(cut) + "\" (" +
                                        std::to_string(cut.size()) + " bytes)"));
    full = johab_to_utf8(cut);
  }
  if (!make_phone_entry(full, number, entry, &problem)) {
    problems->push_back(at_line(line, problem));
    return false;
  }
  return true;
}

}  // namespace

std::string export_phone_text(const PhoneBookImage& book) {
  std::string out =
      "# mibo phone book: [book] and one [entry N] per entry, in the book's order.\n"
      "# Texts are UTF-8; \\x{HH} is a byte with no character. See mibo's docs/menu-text.md.\n"
      "\n[book]\n";
  ini_put(&out, "format", std::to_string(book.header.format_a) + " " + std::to_string(book.header.format_b));
  uint8_t port = book.header.port;
  ini_put(&out, "port", port <= 3 ? "COM" + std::to_string(port + 1) : std::to_string(port));
  if (!book.trailing.empty()) ini_put(&out, "trailing", hex_bytes(book.trailing.data(), book.trailing.size()));
  for (size_t i = 0; i < book.entries.size(); i++) {
    const PhoneEntry& entry = book.entries[i];
    out += "\n[entry " + std::to_string(i + 1) + "]\n";
    ini_put_field(&out, "name", entry.name, sizeof entry.name);
    ini_put_field(&out, "number", entry.number, sizeof entry.number);
    if (entry.reserved[0] != 0 || entry.reserved[1] != 0) ini_put(&out, "reserved", hex_bytes(entry.reserved, 2));
  }
  return out;
}

namespace {

void read_book_section(const IniSection& section, PhoneBookImage* book, ProblemList* problems) {
  for (const IniLine& key : section.keys) {
    long a = 0, b = 0;
    size_t blank = key.value.find(' ');
    if (key.key == "format" && blank != std::string::npos && parse_number(key.value.substr(0, blank), 0, 255, &a) &&
        parse_number(key.value.substr(key.value.find_first_not_of(' ', blank)), 0, 255, &b)) {
      book->header.format_a = uint8_t(a);
      book->header.format_b = uint8_t(b);
    } else if (key.key == "port" && key.value.size() == 4 && key.value.compare(0, 3, "COM") == 0 &&
               key.value[3] >= '1' && key.value[3] <= '4') {
      book->header.port = uint8_t(key.value[3] - '1');
    } else if (key.key == "port" && parse_number(key.value, 0, 255, &a)) {
      book->header.port = uint8_t(a);
    } else if (key.key == "trailing" && parse_hex(key.value, &book->trailing)) {
    } else {
      problems->push_back(at_line(key.line, "\"" + key.key + " = " + key.value + "\" is no setting of [book]"));
    }
  }
}

void read_entry_section(const IniSection& section, PhoneEntry* entry, ProblemList* problems) {
  memset(entry, 0, sizeof *entry);
  std::map<std::string, const IniLine*> keys;
  for (const IniLine& key : section.keys) {
    if (keys.count(key.key) != 0) problems->push_back(at_line(key.line, "\"" + key.key + "\" is given twice"));
    keys[key.key] = &key;
    static const char* const KNOWN[] = {"name", "name_rest", "number", "number_rest", "reserved"};
    bool known = false;
    for (const char* name : KNOWN) known = known || key.key == name;
    if (!known) problems->push_back(at_line(key.line, "unknown key \"" + key.key + "\" in [" + section.name + "]"));
  }
  auto value_of = [&](const std::string& key) { return keys.count(key) ? keys[key]->value : std::string(); };
  auto line_of = [&](const std::string& key) { return keys.count(key) ? keys[key]->line : section.line; };
  const std::pair<const char*, char*> fields[] = {{"name", entry->name}, {"number", entry->number}};
  for (const auto& [key, field] : fields) {
    std::string problem;
    if (!fill_field(value_of(key), value_of(std::string(key) + "_rest"), PHONE_TEXT_MAX, field, PHONE_TEXT_BYTES,
                    &problem) ||
        !(problem = control_byte_problem(std::string(field, strnlen(field, PHONE_TEXT_BYTES)))).empty())
      problems->push_back(at_line(line_of(key), std::string(key) + " \"" + value_of(key) + "\": " + problem));
  }
  std::vector<uint8_t> reserved;
  if (keys.count("reserved") && (!parse_hex(value_of("reserved"), &reserved) || reserved.size() != 2))
    problems->push_back(at_line(line_of("reserved"), "reserved must be two hex bytes"));
  if (reserved.size() == 2) memcpy(entry->reserved, reserved.data(), 2);
}

}  // namespace

bool import_phone_text(const std::string& text, PhoneBookImage* book, ProblemList* problems) {
  *book = PhoneBookImage{};
  for (const IniSection& section : parse_ini(text, problems)) {
    long number = 0;
    if (section.name == "book") {
      read_book_section(section, book, problems);
    } else if (section.name.rfind("entry ", 0) == 0 && parse_number(section.name.substr(6), 1, 100000, &number)) {
      if (size_t(number) != book->entries.size() + 1) {
        problems->push_back(at_line(
            section.line, "[" + section.name + "] should be [entry " + std::to_string(book->entries.size() + 1) + "]"));
        continue;
      }
      if (number > PHONE_MAX_ENTRIES) {
        problems->push_back(at_line(section.line, "the book holds " + std::to_string(PHONE_MAX_ENTRIES) + " entries"));
        continue;
      }
      book->entries.emplace_back();
      read_entry_section(section, &book->entries.back(), problems);
    } else {
      problems->push_back(at_line(section.line, "[" + section.name + "] is no section of a phone book"));
    }
  }
  book->header.count = int16_t(book->entries.size());
  return problems->empty();
}

// ---- vCard ----

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 text pass through
// untouched; import_csv relies on this for its Korean headings.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// The first c at or after start outside double quotes: a parameter value
// may be quoted to hold ':', ';' and ',' (TYPE="a:b").
size_t unquoted_find(const std::string& text, char c, size_t start = 0) {
  bool quoted = false;
  for (size_t i = start; i < text.size(); i++) {
    if (text[i] == '"')
      quoted = !quoted;
    else if (text[i] == c && !quoted)
      return i;
  }
  return std::string::npos;
}

// A property's name and parameters are short; a line with no colon near its
// start has none, and is not searched to its end again for each folded piece.
constexpr size_t VCARD_HEAD_MAX = 1024;

size_t head_end(const std::string& line) {
  size_t colon = unquoted_find(line.substr(0, VCARD_HEAD_MAX + 1), ':');
  return colon == std::string::npos || colon > VCARD_HEAD_MAX ? std::string::npos : colon;
}

bool quoted_printable(const std::string& line) {
  size_t colon = head_end(line);
  return colon != std::string::npos && upper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// Lines of a vCard with folded lines joined (a line starting with a blank or
// a tab goes on the one before, and a quoted-printable value of the phones'
// vCard 2.1 ending in = goes on with the next line), each given to take with
// the number of its first line as soon as it is whole: a file of millions of
// lines is never held as lines.
template <typename Take>
void for_each_unfolded_line(const std::string& text, Take take) {
  std::pair<int, std::string> pending;
  bool have = false, soft_break = false;
  size_t start = 0;
  for (int number = 1; start < text.size(); number++) {
    // A line ends at LF, CR LF, CR alone or CR CR LF (as an iPhone writes
    // them): every CR and one LF after the line are one break.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end;
    while (start < text.size() && text[start] == '\r') start++;
    if (start < text.size() && text[start] == '\n') start++;
    if (start == end) start = text.size();
    if (soft_break) {
      pending.second.pop_back();
      pending.second += line;
    } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && have) {
      pending.second += line.substr(1);
    } else {
      if (have) take(pending.first, pending.second);
      pending.first = number;
      pending.second.assign(line);
      have = true;
    }
    const std::string& joined = pending.second;
    soft_break = !joined.empty() && joined.back() == '=' && quoted_printable(joined);
  }
  if (have) take(pending.first, pending.second);
}

// A quoted-printable value (=ED=99=8D) as its bytes.
std::string decoded_quoted_printable(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); i++) {
    // An equals sign without two hex digits after it is copied as it stands, so a malformed value
    // loses nothing.
    if (value[i] == '=' && i + 2 < value.size() && isxdigit(uint8_t(value[i + 1])) && isxdigit(uint8_t(value[i + 2]))) {
      out.push_back(char(strtol(value.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(value[i]);
    }
  }
  return out;
}

// A text value with its escapes undone (\, \; \\ \n).
std::string unescaped(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); i++) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char c = value[++i];
      // An escaped line break becomes a blank, as a name is a single line of text; any other
      // escaped character stands for itself. A backslash at the very end is kept.
      out.push_back(c == 'n' || c == 'N' ? ' ' : c);
    } else {
      out.push_back(value[i]);
    }
  }
  return out;
}

// The type words of a TEL's parameters: TYPE=work,voice;PREF=1 and 3.0's bare
// ;WORK;VOICE, quotes removed, lower case.
std::vector<std::string> tel_types(const std::string& parameters) {
  std::vector<std::string> types;
  size_t start = 0;
  while (start < parameters.size()) {
    size_t end = unquoted_find(parameters, ';', start);
    if (end == std::string::npos) end = parameters.size();
    std::string parameter = parameters.substr(start, end - start);
    start = end + 1;
    std::string name = upper(parameter.substr(0, parameter.find('=')));
    std::string list = parameter.find('=') == std::string::npos ? parameter : parameter.substr(parameter.find('=') + 1);
    if (parameter.find('=') != std::string::npos && name != "TYPE") continue;
    size_t at = 0;
    while (at <= list.size()) {
      size_t comma = list.find(',', at);
      if (comma == std::string::npos) comma = list.size();
      std::string word;
      for (char c : list.substr(at, comma - at))
        if (c != '"') word.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
      if (!word.empty()) types.push_back(word);
      at = comma + 1;
    }
  }
  return types;
}

// The word a number's entry is named with: the first of its types that tells
// one number from another, in Korean for the common ones; else the first type
// that is not merely a quality (voice, pref, msg); else none.
std::string type_label(const std::vector<std::string>& types) {
  static const std::pair<const char*, const char*> LABELS[] = {
      {"cell", "휴대폰"}, {"home", "집"},    {"work", "직장"}, {"fax", "팩스"},      {"pager", "호출기"},
      {"car", "차량"},    {"video", "화상"}, {"text", "문자"}, {"textphone", "문자"}};
  // The order of the types decides, not the order of the table: voice,work,fax is named for work.
  // Only when no type is in the table does the second loop run, where "main" would be used as it
  // is and voice,msg gives an empty label.
  for (const std::string& type : types)
    for (const auto& [word, label] : LABELS)
      if (type == word) return label;
  for (const std::string& type : types)
    if (type != "voice" && type != "pref" && type != "msg" && type != "internet" && type.rfind("x-", 0) != 0)
      return type;
  return "";
}

struct Card {
  int line = 0;
  std::string name;
  std::vector<std::pair<int, std::string>> numbers;  // line, number
  std::vector<std::string> labels;
  std::vector<std::vector<std::string>> types;  // each number's TYPE words
};

// Fax and pager numbers are no numbers to call: the word for such a number, or "".
std::string not_for_calls(const std::vector<std::string>& types) {
  for (const std::string& type : types) {
    if (type == "fax") return "팩스";
    if (type == "pager") return "호출기";
  }
  return "";
}

void add_card(const Card& card, std::vector<PhoneEntry>* entries, ProblemList* problems, ContactImport* import) {
  // The numbers to call, the others said and left out.
  std::vector<size_t> taken;
  for (size_t i = 0; i < card.numbers.size(); i++) {
    std::string kind = not_for_calls(card.types[i]);
    if (kind.empty() || (import != nullptr && import->all_numbers)) {
      taken.push_back(i);
    } else if (import != nullptr) {
      import->skipped++;
      import->notices.push_back(at_line(card.numbers[i].first, "skipped: the " + kind + " number \"" +
                                                                   card.numbers[i].second + "\" of \"" + card.name +
                                                                   "\" (--all-numbers takes it)"));
    }
  }
  for (size_t place = 0; place < taken.size(); place++) {
    size_t i = taken[place];
    int line = card.numbers[i].first;
    std::string label;
    if (taken.size() > 1) {
      label = card.labels[i];
      // Two numbers of one type are told apart by their place.
      int same = 0;
      for (size_t other : taken) same += card.labels[other] == label ? 1 : 0;
      if (label.empty() || same > 1) {
        if (!label.empty()) label.push_back(' ');
        label.append(std::to_string(place + 1));
      }
    }
    PhoneEntry entry;
    if (contact_entry(line, card.name, label, card.numbers[i].second, &entry, problems, import)) {
      if (!room_in_book(line, entries, problems)) return;
      entries->push_back(entry);
      if (import != nullptr) import->lines.push_back(line);
    }
  }
}

}  // namespace

bool import_vcard(const std::string& text, std::vector<PhoneEntry>* entries, ProblemList* problems,
                  ContactImport* import) {
  Card card;
  bool inside = false;
  for_each_unfolded_line(text, [&](int number, const std::string& line) {
    if (line.empty()) return;
    size_t colon = head_end(line);
    if (colon == std::string::npos) {
      problems->push_back(at_line(number, "a vCard line is NAME:VALUE"));
      return;
    }
    std::string head = line.substr(0, colon);
    size_t semicolon = unquoted_find(head, ';');
    std::string property = upper(head.substr(0, semicolon));
    std::string parameters = semicolon == std::string::npos ? "" : head.substr(semicolon + 1);
    // A group prefix ("item1.TEL") names no other property.
    if (property.find('.') != std::string::npos) property = property.substr(property.rfind('.') + 1);
    // Only these are read; the others (a photo of megabytes) are not copied.
    bool read = property == "BEGIN" || property == "END" || property == "FN" || property == "N" || property == "TEL";
    if (inside && !read) return;
    if (read && line.size() - colon - 1 > VALUE_MAX) {
      problems->push_back(at_line(number, property + " is " + std::to_string(line.size() - colon - 1) +
                                              " bytes long, longer than any name or number"));
      return;
    }
    std::string value = read ? line.substr(colon + 1) : "";
    if (upper(head).find("QUOTED-PRINTABLE") != std::string::npos) value = decoded_quoted_printable(value);
    if (property == "BEGIN" && upper(value) == "VCARD") {
      if (inside) problems->push_back(at_line(number, "BEGIN:VCARD inside a vCard"));
      card = Card{number, "", {}, {}, {}};
      inside = true;
    } else if (!inside) {
      problems->push_back(at_line(number, "\"" + property + "\" outside BEGIN:VCARD ... END:VCARD"));
    } else if (property == "END" && upper(value) == "VCARD") {
      if (card.name.empty() && !card.numbers.empty())
        problems->push_back(at_line(card.line, "a vCard with TEL has neither FN nor N"));
      else
        add_card(card, entries, problems, import);
      inside = false;
    } else if (property == "FN") {
      card.name = unescaped(value);
    } else if (property == "N" && card.name.empty()) {
      // Without FN (vCard 2.1 needs none): family and given name, run
      // together in Korean order for a Hangul family name.
      std::string family = unescaped(value.substr(0, value.find(';')));
      std::string rest = value.find(';') == std::string::npos ? "" : value.substr(value.find(';') + 1);
      std::string given = unescaped(rest.substr(0, rest.find(';')));
      bool korean = !family.empty() && uint8_t(family[0]) >= 0x80;
      card.name = korean ? family + given : given + (given.empty() || family.empty() ? "" : " ") + family;
    } else if (property == "TEL") {
      std::string tel = value;
      if (upper(tel.substr(0, 4)) == "TEL:") tel = tel.substr(4);
      tel = tel.substr(0, tel.find(';'));  // the parameters of a tel: URI (;ext=) are no digits to dial
      // A card of more numbers than the book holds is none to take.
      if (card.numbers.size() > size_t(PHONE_MAX_ENTRIES)) return;
      card.numbers.emplace_back(number, tel);
      card.types.push_back(tel_types(parameters));
      card.labels.push_back(type_label(card.types.back()));
    }
  });
  if (inside) problems->push_back(at_line(card.line, "the vCard has no END:VCARD"));
  return problems->empty();
}

// Writes one card with one number per entry, so reading it back puts no label on the name.
// VALUE=text is not a TYPE and gives no word in tel_types.
std::string export_vcard(const PhoneBookImage& book) {
  std::string out;
  for (const PhoneEntry& entry : book.entries) {
    std::string name = johab_to_utf8(std::string(entry.name, strnlen(entry.name, sizeof entry.name)));
    std::string escaped;
    for (char c : name) {
      // Sets the backslashes that unescaped takes away on import.
      if (c == ',' || c == ';' || c == '\\') escaped.push_back('\\');
      escaped.push_back(c);
    }
    out += "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:" + escaped +
           "\r\nTEL;VALUE=text:" + std::string(entry.number, strnlen(entry.number, sizeof entry.number)) +
           "\r\nEND:VCARD\r\n";
  }
  return out;
}

// ---- CSV ----

namespace {

// One CSV record from text at *at (quotes with "" inside, commas, CRLF or LF);
// *lines counts the line breaks it spans, *count its fields. Past the third
// field none is kept: a record is two fields, and a line of millions of
// commas must not become millions of strings.
std::vector<std::string> csv_record(const std::string& text, size_t* at, int* lines, bool* broken, size_t* count) {
  constexpr size_t KEPT = 3;
  std::vector<std::string> fields(1);
  *count = 1;
  bool quoted = false;
  size_t i = *at;
  for (; i < text.size(); i++) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        fields.back().push_back('"');
        i++;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++*lines;
        fields.back().push_back(c);
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      if (++*count <= KEPT)
        fields.emplace_back();
      else
        fields.back().clear();
    } else if (c == '\n') {
      ++*lines;
      i++;
      break;
    } else if (c != '\r') {
      fields.back().push_back(c);
    }
  }
  *broken = quoted;
  *at = i;
  return fields;
}

// Quotes a field only when it needs it, doubling the quotes inside: Kim, "Min" is written as "Kim,
// ""Min""".
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  // Text of blanks alone must end here, as there is no position to cut from. Tabs are not trimmed.
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace

bool import_csv(const std::string& text, std::vector<PhoneEntry>* entries, ProblemList* problems,
                ContactImport* import) {
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int line = 1;
  bool header = true;
  while (at < text.size()) {
    int first = line;
    bool broken = false;
    size_t count = 0;
    std::vector<std::string> fields = csv_record(text, &at, &line, &broken, &count);
    if (broken) {
      problems->push_back(at_line(first, "a quoted field has no closing quote"));
      break;
    }
    if (fields.size() == 1 && trimmed(fields[0]).empty()) continue;
    if (header) {
      header = false;
      std::string a = upper(trimmed(fields[0])), b = fields.size() > 1 ? upper(trimmed(fields[1])) : "";
      if (fields.size() != 2 || (a != "NAME" && a != "이름") || (b != "NUMBER" && b != "PHONE" && b != "전화번호"))
        problems->push_back(at_line(first, "the first line must be the header name,number"));
      continue;
    }
    if (count != 2) {
      problems->push_back(at_line(first, "expected 2 fields (name,number), found " + std::to_string(count)));
      continue;
    }
    if (size_t longest = std::max(fields[0].size(), fields[1].size()); longest > VALUE_MAX) {
      problems->push_back(
          at_line(first, "a field of " + std::to_string(longest) + " bytes, longer than any name or number"));
      continue;
    }
    PhoneEntry entry;
    if (contact_entry(first, trimmed(fields[0]), "", trimmed(fields[1]), &entry, problems, import)) {
      if (!room_in_book(first, entries, problems)) break;
      entries->push_back(entry);
      if (import != nullptr) import->lines.push_back(first);
    }
  }
  if (header) problems->push_back("1: the file is empty; the first line must be the header name,number");
  return problems->empty();
}

// The first line is the header import_csv asks for. Names and numbers both go through csv_field,
// so a comma in either does not make a third field.
std::string export_csv(const PhoneBookImage& book) {
  std::string out = "name,number\r\n";
  for (const PhoneEntry& entry : book.entries)
    out += csv_field(johab_to_utf8(std::string(entry.name, strnlen(entry.name, sizeof entry.name)))) + "," +
           csv_field(std::string(entry.number, strnlen(entry.number, sizeof entry.number))) + "\r\n";
  return out;
}
