// Writing the menu out as text and reading it back, every byte kept.
#include "commands/menu_text.h"

#include <cstring>
#include <map>

#include "commands/field_text.h"
#include "commands/ini_text.h"

namespace {

// Looks at the raw bytes of the whole record, so a slot whose texts are empty but which has a
// stray byte after a NUL still counts as used and gets exported.
bool all_zero(const void* bytes, size_t size) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < size; i++)
    if (b[i] != 0) return false;
  return true;
}

// One record's keys. member_count is written only where the kind and the
// sections do not say it: a program record with a count, or a count the file
// holds outside 0-8.
void put_record(std::string* out, const std::string& section, const MenuItem& item, bool count_shown) {
  *out += "\n[" + section + "]\n";
  ini_put_field(out, "title", item.title, sizeof item.title);
  ini_put(out, "icon", std::to_string(int(item.icon)));
  // A kind byte other than 0 or 1 is written as its number, which read_record takes back as 0 to
  // 255.
  ini_put(out, "kind",
          item.is_group == 0   ? "program"
          : item.is_group == 1 ? "group"
                               : std::to_string(int(item.is_group)));
  ini_put_field(out, "workdir", item.workdir, sizeof item.workdir);
  ini_put_field(out, "program", item.program, sizeof item.program);
  if (!count_shown) ini_put(out, "member_count", std::to_string(int(item.member_count)));
}

// The number of members the menu shows for a record.
int shown_members(const MenuItem& item) {
  // A count outside 0 to MAX_GROUP_ITEMS shows no members at all instead of being cut to the
  // limit: a group with a count of -1 shows 0, not 8.
  int count = item.member_count;
  return item.is_group == 1 && count >= 0 && count <= MAX_GROUP_ITEMS ? count : 0;
}

// For a group this is false just when shown_members had to turn the stored count into 0. A group
// with a count of 9 shows 0 members, 0 is not 9, and so put_record writes member_count = 9.
bool count_is_shown(const MenuItem& item) {
  return item.is_group == 1 ? shown_members(item) == item.member_count : item.member_count == 0;
}

}  // namespace

std::string export_menu_text(const MenuText& menu) {
  const MenuImage& image = menu.image;
  const MenuFileHeader& header = image.header;
  std::string out =
      "# mibo menu. [item N] is top-level item N, [item G.M] member M of group G;\n"
      "# [unused ...] holds bytes of a slot the menu does not show, kept as they are.\n"
      "# Texts are UTF-8; \\x{HH} is a byte with no character. See mibo's docs/menu-text.md.\n"
      "\n[menu]\n";
  ini_put(&out, "marks", std::to_string(header.mark1) + " " + std::to_string(header.mark2));
  ini_put(&out, "reopen_group", std::to_string(int(header.reopen_group)));
  ini_put(&out, "click_sound", std::to_string(header.sound_on));
  // The header's own number is written only when it differs from the count the menu works with,
  // since import_menu_text otherwise takes the number of [item N] sections.
  int count = menu_image_count(image);
  if (count != header.item_count) ini_put(&out, "item_count", std::to_string(int(header.item_count)));
  if (menu.has_options) {
    const MenuOptions& options = menu.options;
    out += "\n[options]\n";
    ini_put(&out, "popup_menu", std::to_string(options.popup_mode));
    ini_put(&out, "bar_open", std::to_string(options.bar_open));
    ini_put(&out, "frame_style", std::to_string(options.frame_style));
    // Cuts the zeros at the end: reserved bytes 05 00 01 00 00 are written as "05 00 01", and
    // nothing is written when they are all zero.
    size_t end = sizeof options.reserved;
    while (end > 0 && options.reserved[end - 1] == 0) end--;
    if (end > 0) ini_put(&out, "reserved", hex_bytes(options.reserved, end));
  }
  // Goes through every slot of the table, not just the first count, because the slots past the end
  // may still hold bytes that have to be kept.
  for (int k = 1; k <= MAX_TOP_ITEMS; k++) {
    const MenuItem& item = image.table[k - 1];
    // Stays 0 for a slot past the count, so whatever its member block holds is written below as
    // [unused G.M] and never as an item.
    int members = 0;
    if (k <= count) {
      put_record(&out, "item " + std::to_string(k), item, count_is_shown(item));
      members = shown_members(item);
    } else if (!all_zero(&item, sizeof item)) {
      put_record(&out, "unused " + std::to_string(k), item, false);
    }
    // The blocks of programs are searched too: a member record left behind a program is written as
    // unused when it has a byte other than zero.
    for (int m = 1; m <= MAX_GROUP_ITEMS; m++) {
      const MenuItem& member = image.blocks[k - 1][m - 1];
      std::string number = std::to_string(k) + "." + std::to_string(m);
      if (m <= members)
        put_record(&out, "item " + number, member, count_is_shown(member));
      else if (!all_zero(&member, sizeof member))
        put_record(&out, "unused " + number, member, false);
    }
  }
  return out;
}

namespace {

// What the section readers share during one import. The menu and the problem list belong to the
// caller, and fail puts the line number first, in the same form as the problems of parse_ini.
struct Reader {
  MenuText* menu;
  ProblemList* problems;
  int icon_count;  // the icons of the library the items will show, -1 unknown
  void fail(int line, const std::string& what) { problems->push_back(std::to_string(line) + ": " + what); }
};

// A section's slot: "item 3" is (3, 0), "unused 3.2" is (3, 2).
bool parse_slot(const std::string& text, int* k, int* m) {
  // Without a dot, substr takes the whole text and member stays 0. As a written member number
  // starts at 1, 0 can stand for the top-level record itself. The limit of 1000 is wider than the
  // menu, so that a number somewhat too high reaches the clearer message in import_menu_text.
  size_t dot = text.find('.');
  long top = 0, member = 0;
  if (!parse_number(text.substr(0, dot), 1, 1000, &top)) return false;
  if (dot != std::string::npos && !parse_number(text.substr(dot + 1), 1, 1000, &member)) return false;
  *k = int(top);
  *m = int(member);
  return true;
}

// Fills one record from its section's keys; an explicit member_count is kept
// in *count_given.
void read_record(Reader* reader, const IniSection& section, MenuItem* item, bool* count_given, bool shown) {
  // Clearing the record first gives each missing key its meaning: empty text, icon 0, a program,
  // no members.
  memset(item, 0, sizeof *item);
  *count_given = false;
  // Points into section.keys, which must outlive the map. With a key given twice, the later line
  // is used for the rest of the checks, but the problem already makes the import fail.
  std::map<std::string, const IniLine*> keys;
  for (const IniLine& key : section.keys) {
    if (keys.count(key.key) != 0)
      reader->fail(key.line, "\"" + key.key + "\" is given twice in [" + section.name + "]");
    keys[key.key] = &key;
  }
  // Static because value_of returns a reference, which for a missing key must refer to something
  // that outlives the call.
  static const std::string empty;
  auto value_of = [&](const char* key) -> const std::string& { return keys.count(key) ? keys[key]->value : empty; };
  // A missing key has no line of its own, so its problem is reported at the section's line.
  auto line_of = [&](const char* key) { return keys.count(key) ? keys[key]->line : section.line; };
  struct TextField {
    const char* key;
    char* field;
    size_t size;
    size_t max;
  };
  const TextField fields[] = {{"title", item->title, sizeof item->title, MENU_TITLE_MAX},
                              {"workdir", item->workdir, sizeof item->workdir, MENU_PATH_MAX},
                              {"program", item->program, sizeof item->program, MENU_PATH_MAX}};
  for (const TextField& f : fields) {
    std::string problem;
    std::string rest_key = std::string(f.key) + "_rest";
    // The control byte check runs only when fill_field succeeded, so it does not overwrite that
    // call's problem. It looks at the finished field and not at the value, which also catches a
    // control byte written as an \x{HH} escape. strnlen is needed because a field may be full,
    // without a NUL.
    if (!fill_field(value_of(f.key), value_of(rest_key.c_str()), f.max, f.field, f.size, &problem) ||
        !(problem = control_byte_problem(std::string(f.field, strnlen(f.field, f.size)))).empty())
      reader->fail(line_of(f.key), std::string(f.key) + " \"" + value_of(f.key) + "\": " + problem);
  }
  long number = 0;
  // The library's size matters only for records the menu shows; an unused slot may keep a number
  // beyond it. With 50 icons, 50 passes and 51 is refused, while an icon_count of -1 turns the
  // check off.
  if (keys.count("icon") && !parse_number(value_of("icon"), -32768, 32767, &number))
    reader->fail(line_of("icon"), "icon \"" + value_of("icon") + "\" is not an icon number");
  else if (shown && reader->icon_count >= 0 && number > reader->icon_count)
    // The menu would show an empty box for it.
    reader->fail(line_of("icon"), "icon " + value_of("icon") + ": the icon library has " +
                                      std::to_string(reader->icon_count) + " icons");
  item->icon = int16_t(number);
  const std::string& kind = value_of("kind");
  if (kind.empty() || kind == "program")
    item->is_group = 0;
  else if (kind == "group")
    item->is_group = 1;
  else if (parse_number(kind, 0, 255, &number))
    item->is_group = uint8_t(number);
  else
    reader->fail(line_of("kind"), "kind \"" + kind + "\" is neither program nor group");
  if (keys.count("member_count")) {
    if (parse_number(value_of("member_count"), -32768, 32767, &number))
      item->member_count = int16_t(number);
    else
      reader->fail(line_of("member_count"), "member_count \"" + value_of("member_count") + "\" is not a number");
    *count_given = true;
  }
  static const char* const KNOWN[] = {"title",        "title_rest", "icon",         "kind",        "workdir",
                                      "workdir_rest", "program",    "program_rest", "member_count"};
  // Goes through the lines and not the map, so each misspelt key is reported at its own line, and
  // a typo such as "titel" does not silently lose a text.
  for (const IniLine& key : section.keys) {
    bool known = false;
    for (const char* name : KNOWN) known = known || key.key == name;
    if (!known) reader->fail(key.line, "unknown key \"" + key.key + "\" in [" + section.name + "]");
  }
}

// Sets just the settings the section names; the others keep what fresh_menu_image gave them.
// *item_count is left alone unless the key is there, so the caller can tell that it was not given.
void read_menu_section(Reader* reader, const IniSection& section, long* item_count) {
  MenuFileHeader& header = reader->menu->image.header;
  for (const IniLine& key : section.keys) {
    long a = 0, b = 0;
    if (key.key == "marks") {
      // parse_ini has trimmed the value, so something other than a blank follows this blank and
      // find_first_not_of finds it; otherwise substr would throw. In "7  9" the blank is at 1 and
      // the second number starts at 3.
      size_t blank = key.value.find(' ');
      if (blank == std::string::npos || !parse_number(key.value.substr(0, blank), 0, 255, &a) ||
          !parse_number(key.value.substr(key.value.find_first_not_of(' ', blank)), 0, 255, &b))
        reader->fail(key.line, "marks must be two numbers 0-255");
      header.mark1 = uint8_t(a);
      header.mark2 = uint8_t(b);
    } else if (key.key == "reopen_group" && parse_number(key.value, -32768, 32767, &a)) {
      header.reopen_group = int16_t(a);
    } else if (key.key == "click_sound" && parse_number(key.value, 0, 255, &a)) {
      header.sound_on = uint8_t(a);
    } else if (key.key == "item_count" && parse_number(key.value, -32768, 32767, &a)) {
      *item_count = a;
    } else {
      // The number is parsed as part of each condition above, so a known key with a bad value,
      // such as click_sound = 300, ends up here together with the unknown keys.
      reader->fail(key.line, "\"" + key.key + " = " + key.value + "\" is no setting of [menu]");
    }
  }
}

void read_options_section(Reader* reader, const IniSection& section) {
  MenuOptions& options = reader->menu->options;
  reader->menu->has_options = true;
  // Starts from the defaults, so keys left out of the section get those. A second [options]
  // section therefore replaces the first instead of adding to it.
  options = fresh_menu_options();
  for (const IniLine& key : section.keys) {
    long a = 0;
    std::vector<uint8_t> bytes;
    if (key.key == "popup_menu" && parse_number(key.value, 0, 255, &a)) {
      options.popup_mode = uint8_t(a);
    } else if (key.key == "bar_open" && parse_number(key.value, 0, 255, &a)) {
      options.bar_open = uint8_t(a);
    } else if (key.key == "frame_style" && parse_number(key.value, 0, 255, &a)) {
      options.frame_style = uint8_t(a);
    } else if (key.key == "reserved" && parse_hex(key.value, &bytes) && bytes.size() <= sizeof options.reserved) {
      // An empty value leaves the bytes at zero (and an empty vector has no data to copy).
      if (!bytes.empty()) memcpy(options.reserved, bytes.data(), bytes.size());
    } else {
      reader->fail(key.line, "\"" + key.key + " = " + key.value + "\" is no setting of [options]");
    }
  }
}

}  // namespace

// Works in two passes: the sections, in whatever order they come, first fill their slots, then the
// slots are checked against each other, which needs the final counts. *menu is overwritten from
// the start and holds a partly read menu after false. The result depends on the whole problem
// list, so it must be empty on entry.
bool import_menu_text(const std::string& text, MenuText* menu, ProblemList* problems, int icon_count) {
  *menu = MenuText{};
  fresh_menu_image(&menu->image);
  Reader reader{menu, problems, icon_count};
  std::vector<IniSection> sections = parse_ini(text, problems);
  // Slots seen: items at top level, members per group, and which slots are unused.
  bool item_seen[MAX_TOP_ITEMS + 1] = {};
  bool member_seen[MAX_TOP_ITEMS + 1][MAX_GROUP_ITEMS + 1] = {};
  bool unused_seen[MAX_TOP_ITEMS + 1][MAX_GROUP_ITEMS + 1] = {};
  bool count_given[MAX_TOP_ITEMS + 1] = {};
  int item_line[MAX_TOP_ITEMS + 1] = {};
  int member_line[MAX_TOP_ITEMS + 1][MAX_GROUP_ITEMS + 1] = {};
  long item_count = -1;
  int items = 0;
  for (const IniSection& section : sections) {
    if (section.name == "menu") {
      read_menu_section(&reader, section, &item_count);
      continue;
    }
    if (section.name == "options") {
      read_options_section(&reader, section);
      continue;
    }
    bool unused = section.name.rfind("unused ", 0) == 0;
    bool item = section.name.rfind("item ", 0) == 0;
    int k = 0, m = 0;
    // 7 and 5 are the lengths of "unused " and "item " with their blank.
    if ((!unused && !item) || !parse_slot(section.name.substr(unused ? 7 : 5), &k, &m)) {
      reader.fail(section.line, "[" + section.name + "] is no section of a menu");
      continue;
    }
    // This check and the next must come before the arrays are indexed, since parse_slot lets
    // numbers up to 1000 through.
    if (k > MAX_TOP_ITEMS) {
      reader.fail(section.line, "[" + section.name + "]: the menu holds " + std::to_string(MAX_TOP_ITEMS) + " items");
      continue;
    }
    if (m > MAX_GROUP_ITEMS) {
      reader.fail(section.line,
                  "[" + section.name + "]: a group holds " + std::to_string(MAX_GROUP_ITEMS) + " members");
      continue;
    }
    bool& seen = unused ? unused_seen[k][m] : m == 0 ? item_seen[k] : member_seen[k][m];
    // An item and an unused section of the same number share one record, so [unused 3] after [item
    // 3] is refused too; it would overwrite the item.
    if (seen || (m == 0 && (item_seen[k] || unused_seen[k][0])) ||
        (m > 0 && (member_seen[k][m] || unused_seen[k][m]))) {
      reader.fail(section.line, "[" + section.name + "] is given twice");
      continue;
    }
    seen = true;
    MenuItem* record = m == 0 ? &menu->image.table[k - 1] : &menu->image.blocks[k - 1][m - 1];
    bool given = false;
    read_record(&reader, section, record, &given, !unused);
    if (m == 0) {
      count_given[k] = given;
      item_line[k] = section.line;
      if (!unused) items++;
    } else {
      member_line[k][m] = section.line;
    }
  }
  // Items 1 ... n without a gap, members 1 ... n of groups only, unused slots
  // only where the menu shows nothing.
  for (int k = 1; k <= MAX_TOP_ITEMS; k++) {
    // Each number occurs once, so n items without a gap are exactly 1 to n, and one numbered above
    // n proves a gap. Items 1, 2 and 4 make n = 3, and item 4 is reported.
    if (item_seen[k] && k > items)
      reader.fail(item_line[k], "item " + std::to_string(k) + " comes after a missing item");
    if (unused_seen[k][0] && k <= items)
      reader.fail(item_line[k], "slot " + std::to_string(k) + " is an item, not unused");
    MenuItem& top = menu->image.table[k - 1];
    // Counts only the unbroken run from member 1. With members 1, 2 and 4 it is 2, and the loop
    // after it reports member 4.
    int members = 0;
    while (members < MAX_GROUP_ITEMS && member_seen[k][members + 1]) members++;
    for (int m = members + 1; m <= MAX_GROUP_ITEMS; m++)
      if (member_seen[k][m])
        reader.fail(member_line[k][m],
                    "member " + std::to_string(k) + "." + std::to_string(m) + " comes after a missing member");
    // Reported at the member's line, because a slot without an [item] section may have no line of
    // its own.
    if (members > 0 && !item_seen[k])
      reader.fail(member_line[k][1], "member " + std::to_string(k) + ".1 belongs to no item " + std::to_string(k));
    else if (members > 0 && top.is_group != 1)
      reader.fail(item_line[k], "item " + std::to_string(k) + " has members but is not a group");
    // Without an explicit member_count a group gets the length of its run and anything else 0. An
    // explicit count may be higher than the run but not lower: with three members listed, 2 is
    // refused and 5 is kept.
    if (!count_given[k])
      top.member_count = int16_t(top.is_group == 1 ? members : 0);
    else if (top.is_group == 1 && top.member_count >= 0 && top.member_count < members)
      reader.fail(item_line[k], "item " + std::to_string(k) + " lists more members than its member_count");
    // Has to follow the lines that settle member_count, since shown_members reads it. A group with
    // a count of 5 may not have [unused G.4], because the menu would show that slot.
    for (int m = 1; m <= std::min<int>(MAX_GROUP_ITEMS, shown_members(top)); m++)
      if (unused_seen[k][m] && item_seen[k])
        reader.fail(member_line[k][m],
                    "slot " + std::to_string(k) + "." + std::to_string(m) + " is a member, not unused");
  }
  menu->image.header.item_count = int16_t(item_count >= 0 ? item_count : items);
  return problems->empty();
}
