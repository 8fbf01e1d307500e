// mibo-menu: the menu of a mibo PC from the command line. Lists, adds,
// removes and moves items, writes the whole menu out as text and reads it
// back, and brings in the desktop's applications from their desktop entries.
//   mibo-menu [--menu-dir FOLDER] COMMAND ...     (mibo-menu --help)
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "commands/command_kit.h"
#include "commands/desktop_import.h"
#include "commands/dos_import.h"
#include "commands/field_text.h"
#include "commands/menu_text.h"
#include "formats/data_files.h"
#include "formats/icon_records.h"
#include "formats/menu_image.h"
#include "formats/text_code.h"
#include "formats/whf_file.h"
#include "platform/dos.h"
#include "settings/config.h"

namespace {

// The limits in this text are typed out as digits, and so is the 1-20 in check_number. A change to
// MAX_TOP_ITEMS, MAX_GROUP_ITEMS, MENU_TITLE_MAX or MENU_PATH_MAX does not reach them, so the
// words have to be changed along with the constants.
const char* const HELP =
    "usage: mibo-menu [--menu-dir FOLDER] COMMAND [ARGUMENTS]\n"
    "\n"
    "The menu of the Menu program (mibo.def, with mibooptn.dat and the icon\n"
    "library miboicon.whf beside it) from the command line. Items are numbered\n"
    "1-20 at the top level and G.M inside group G (3.2 is member 2 of item 3).\n"
    "\n"
    "commands:\n"
    "  list                        every item and member: number, title, working\n"
    "                              directory, program line, icon number (UTF-8)\n"
    "  add --title T --workdir D --program P [--icon N | --icon-png FILE] [--group G]\n"
    "                              adds a program at the end of the menu or of group G;\n"
    "                              --icon-png appends the picture to the icon library\n"
    "  remove N                    removes item N (a group with its members) or member G.M\n"
    "  move N M                    moves item N to place M (a group with its members),\n"
    "                              or member G.A to place G.B\n"
    "  export [FILE]               writes the whole menu as text (standard output\n"
    "                              without FILE); every byte of the files is kept\n"
    "  import FILE                 replaces the menu with the text of FILE, keeping\n"
    "                              the previous mibo.def as mibo.bak; all or nothing\n"
    "  import-desktop FILE.desktop|FOLDER...\n"
    "                              adds the applications of desktop entries, with their\n"
    "                              icons from the icon theme; takes what fits\n"
    "  import-dos [--dry-run] [--pick GAME] FOLDER\n"
    "                              adds the DOS games below FOLDER (folders holding DOS\n"
    "                              programs) in groups of eight, one line a game;\n"
    "                              --dry-run says it and writes nothing; --pick lists\n"
    "                              the programs of game folder GAME to choose its own\n"
    "\n" COMMAND_OPTIONS_HELP
    "settings ([mibo] of mibo.conf, or the environment): terminal (MIBO_TERMINAL)\n"
    "the terminal that runs Terminal=true entries (default \"x-terminal-emulator -e\");\n"
    "icon_theme (MIBO_ICON_THEME) an icon theme looked in before hicolor; the\n"
    "drive map ([drives], MIBO_DRIVES) names the imported programs; import-dos needs\n"
    "a drive that holds FOLDER.\n"
    "\n"
    "Limits: 20 items, 8 members a group, titles of 12 bytes (6 Hangul syllables),\n"
    "working directories and program lines of 40 bytes. Nothing is written while a\n"
    "Menu program runs on the folder (it holds mibo.lck there); another mibo-menu or\n"
    "mibo-phone changing the folder's files is waited for, 10 seconds at most.\n"
    "\n"
    "exit status: 0 done, 1 a problem (each said on standard error), 64 bad usage,\n"
    "78 a bad setting in mibo.conf or the environment.\n"
    "The text formats: docs/menu-text.md (installed in share/doc/mibo/docs).\n";

// A menu text is at most a few hundred KB (every record with every byte
// escaped); a file over this is no menu text.
constexpr long MENU_TEXT_MAX_BYTES = 1L << 20;

// The state one run works on: load_menu fills it, a command edits text.image in place, and
// save_menu writes it back. An edit that fails halfway is dropped simply by not saving.
struct Menu {
  std::string folder;
  MenuText text;
  // False when load_menu started from a fresh image. Import then has no previous menu to keep and
  // writes no mibo.bak.
  bool def_exists = false;
  // The bytes the files hold past their records: kept by every edit, as the
  // Menu program keeps them.
  std::vector<uint8_t> def_after, options_after;
};

std::string in_folder(const Menu& menu, const char* name) { return menu.folder + "/" + name; }

// Whether there is anything at path, a link to nothing or a link loop too.
bool something_at(const std::string& path) {
  // lstat looks at the link itself, where stat would follow it. A dangling link therefore counts
  // as present, and load_menu tries to read it and complains instead of taking the menu for a new
  // one.
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Runs before every command, import included, so a mibo.def or mibooptn.dat that is there but
// cannot be read stops them all. A missing mibo.def is no error, only an empty start.
bool load_menu(Menu* menu) {
  std::string error;
  std::string def = in_folder(*menu, MENU_FILE_NAME), options = in_folder(*menu, OPTIONS_FILE_NAME);
  // A data file the Menu program would refuse (a FIFO, a device, a folder, a
  // link loop, a file of gigabytes) is refused with its words.
  menu->def_exists = something_at(def);
  if (menu->def_exists) {
    // The complaint is built from errno, so nothing that may change errno can come between the
    // failed read and data_file_problem. complain gives back the problem status, which is not 0,
    // so the comparison turns it into false.
    if (!read_menu_image(def, &menu->text.image, &menu->def_after, &error))
      return complain(data_file_problem(def, errno)) == 0;
  } else {
    fresh_menu_image(&menu->text.image);
  }
  // This flag also decides whether an export has an [options] section. Without the file the
  // options keep their defaults and options_after stays empty.
  menu->text.has_options = something_at(options);
  if (menu->text.has_options && !read_menu_options(options, &menu->text.options, &menu->options_after, &error))
    return complain(data_file_problem(options, errno)) == 0;
  return true;
}

// The image with the bytes after it.
std::vector<uint8_t> file_bytes(const void* image, size_t size, const std::vector<uint8_t>& after) {
  // The struct is copied just as it lies in memory, so its layout is the layout of the file. A
  // field added or reordered in it would change what is written to disk.
  const auto* first = static_cast<const uint8_t*>(image);
  std::vector<uint8_t> bytes(first, first + size);
  bytes.insert(bytes.end(), after.begin(), after.end());
  return bytes;
}

// mibo.def with the edit, and the other files of the same edit put in place before it.
bool save_menu(const Menu& menu, std::vector<FilePart> before = {}) {
  // The parts get a pointer and a size, so bytes has to live until replace_host_files has
  // returned. mibo.def is pushed last, which puts an icon library in place before the menu that
  // uses its new number.
  std::vector<uint8_t> bytes = file_bytes(&menu.text.image, sizeof menu.text.image, menu.def_after);
  before.push_back({in_folder(menu, MENU_FILE_NAME), bytes.data(), bytes.size()});
  return replace_host_files(menu.folder, before);
}

// A number N (1-20) or G.M; false when it is neither.
bool parse_item_number(const std::string& text, int* k, int* m) {
  // Without a dot, find gives npos and substr takes the whole text: "3" gives k = 3 and m = 0,
  // while "3.2" gives k = 3 and m = 2. An m of 0 is how the callers know a top-level number, since
  // members start at 1. On failure k and m are left as they were.
  size_t dot = text.find('.');
  long top = 0, member = 0;
  if (!parse_number(text.substr(0, dot), 1, MAX_TOP_ITEMS, &top)) return false;
  if (dot != std::string::npos && !parse_number(text.substr(dot + 1), 1, MAX_GROUP_ITEMS, &member)) return false;
  *k = int(top);
  *m = int(member);
  return true;
}

int members_of(const MenuItem& item) {
  // member_count comes from the file and may be damaged, so it is clamped before it is used as a
  // loop bound or an index into blocks. A count of 200 is read as MAX_GROUP_ITEMS and a negative
  // one as 0. Only an is_group of exactly 1 makes a group.
  return item.is_group == 1 ? std::clamp(int(item.member_count), 0, MAX_GROUP_ITEMS) : 0;
}

// A working directory as the list shows it: with the host's spelling beside
// it where short DOS names stand for longer host names
// ("D:\\COMMAN~1 (D:\\Commander Keen 4)").
std::string with_host_name(const std::string& dos_name) {
  // Both spellings have to be found and have to differ before the second is added. An empty
  // directory, or a name either function cannot resolve, is listed just as the record has it.
  std::string spelt, short_name;
  if (dos_name.empty() || !dos_full_name(dos_name.c_str(), &spelt) ||
      !dos_short_full_name(dos_name.c_str(), &short_name) || spelt == short_name)
    return dos_name;
  return dos_name + " (" + spelt + ")";
}

// A field as the terminal may show it: a control byte of a damaged or foreign
// file would steer the terminal.
std::string shown(const char* field, size_t size) {
  // strnlen stops at the end of the field, because a damaged record may have no closing zero byte.
  // The conversion to UTF-8 comes first, so that printable_text sees the characters the terminal
  // would get.
  return printable_text(johab_to_utf8(std::string(field, strnlen(field, size))));
}

std::string list_line(const std::string& number, const MenuItem& item) {
  // Lines have five columns parted by tabs. A group has no program line, so it leaves the fourth
  // column empty with a double tab, and the icon number stays in the fifth column for scripts that
  // cut the list.
  std::string line = number + "\t" + shown(item.title, sizeof item.title);
  if (item.is_group == 1)
    return line + "\t[group of " + std::to_string(members_of(item)) + "]\t\ticon " + std::to_string(int(item.icon)) +
           "\n";
  std::string workdir = with_host_name(std::string(item.workdir, strnlen(item.workdir, sizeof item.workdir)));
  return line + "\t" + shown(workdir.c_str(), workdir.size()) + "\t" + shown(item.program, sizeof item.program) +
         "\ticon " + std::to_string(int(item.icon)) + "\n";
}

// The blocks run parallel to the table: the members of item k lie in blocks[k - 1], so item 3.2 is
// blocks[2][1]. The list is gathered whole and written with one call, whose failure becomes the
// exit status.
int command_list(const Menu& menu) {
  const MenuImage& image = menu.text.image;
  std::string out;
  for (int k = 1; k <= menu_image_count(image); k++) {
    const MenuItem& item = image.table[k - 1];
    out += list_line(std::to_string(k), item);
    for (int m = 1; m <= members_of(item); m++)
      out += list_line(std::to_string(k) + "." + std::to_string(m), image.blocks[k - 1][m - 1]);
  }
  return write_text_output("", out) ? STATUS_OK : STATUS_PROBLEM;
}

int command_add(Menu* menu, const std::vector<std::string>& args) {
  // The options of add, each given once.
  static const char* const OPTIONS[] = {"--title", "--workdir", "--program", "--icon", "--icon-png", "--group"};
  // Arguments are taken in pairs, name then value, so a value may itself start with dashes. With
  // "--title A --workdir" the third argument has no partner and is refused.
  std::map<std::string, std::string> given;
  for (size_t i = 0; i < args.size(); i += 2) {
    if (std::find(std::begin(OPTIONS), std::end(OPTIONS), args[i]) == std::end(OPTIONS))
      return usage("add: unknown option " + args[i]);
    if (i + 1 >= args.size()) return usage(args[i] + " needs a value");
    if (given.count(args[i]) != 0) return usage(args[i] + " is given twice");
    given[args[i]] = args[i + 1];
  }
  if (!given.count("--title") || !given.count("--workdir") || !given.count("--program"))
    return usage("add needs --title, --workdir and --program");
  if (given.count("--icon") && given.count("--icon-png")) return usage("add takes --icon or --icon-png, not both");
  // The lookups with [] put an empty string in the map for each option not given, so the count
  // checks have to stand above this line. From here on an empty icon, icon_png or group means that
  // the option was not used.
  struct {
    std::string title, workdir, program, icon, icon_png, group;
  } o = {given["--title"], given["--workdir"],  given["--program"],
         given["--icon"],  given["--icon-png"], given["--group"]};

  MenuItem item;
  // The record ends up in the file byte for byte, so whatever the options do not fill has to be
  // zero and not leftover stack memory.
  memset(&item, 0, sizeof item);
  std::string problem;
  // One row per text field, so that the three share the same checks. field points into item, which
  // is filled directly; size is the room in the record and max the longest text allowed in it.
  struct Field {
    const char* name;
    const std::string& value;
    char* field;
    size_t size, max;
  };
  const Field fields[] = {{"title", o.title, item.title, sizeof item.title, MENU_TITLE_MAX},
                          {"workdir", o.workdir, item.workdir, sizeof item.workdir, MENU_PATH_MAX},
                          {"program", o.program, item.program, sizeof item.program, MENU_PATH_MAX}};
  bool good = true;
  for (const Field& f : fields) {
    std::string johab;
    // The order matters: the control byte check needs the converted text, and the field is filled
    // only with text that passed. The first step to fail leaves its words in problem. The loop
    // goes on after a bad field, so one run names all of them.
    if (!utf8_to_johab(f.value, &johab, &problem) || !(problem = control_byte_problem(johab)).empty() ||
        !fill_johab_field(johab, "", f.max, f.field, f.size, &problem)) {
      complain(std::string("--") + f.name + " \"" + f.value + "\": " + problem);
      good = false;
    }
  }
  long icon = 0;
  // 32767 is the largest value of the record's 16-bit icon field; a larger number would change in
  // the cast to int16_t further down.
  if (!o.icon.empty() && !parse_number(o.icon, 0, 32767, &icon)) {
    complain("--icon \"" + o.icon + "\" is not an icon number");
    good = false;
  }
  // An icon the library does not hold would show as an empty square.
  std::vector<IndexedPicture> icons;
  std::string error;
  // Icon 0 is not looked up. Numbers start at 1, so with 12 icons in the library 12 is accepted
  // and 13 refused. When there is no library at all the number is taken unchecked; one that is
  // there but unreadable is a problem.
  if (icon > 0) {
    std::string library = in_folder(*menu, ICON_LIBRARY_NAME);
    bool read = read_icon_library(library, &icons, &error);
    if (!read && something_at(library)) {
      complain(data_file_problem(library, errno));
      good = false;
    } else if (read && size_t(icon) > icons.size()) {
      complain("--icon " + o.icon + ": the icon library has " + std::to_string(icons.size()) + " icons");
      good = false;
    }
  }
  int k = 0, m = 0;
  MenuImage& image = menu->text.image;
  int count = menu_image_count(image);
  if (!o.group.empty()) {
    // The tests run from left to right, and k > count has to come before the table is read at k -
    // 1. A member number such as 3.2 is refused through m != 0, since a group cannot lie inside a
    // group.
    if (!parse_item_number(o.group, &k, &m) || m != 0 || k > count || image.table[k - 1].is_group != 1) {
      complain("--group " + o.group + ": there is no group " + o.group);
      return STATUS_PROBLEM;
    }
    if (members_of(image.table[k - 1]) >= MAX_GROUP_ITEMS) {
      complain("group " + o.group + " holds " + std::to_string(MAX_GROUP_ITEMS) + " members already");
      return STATUS_PROBLEM;
    }
  } else if (count >= MAX_TOP_ITEMS) {
    complain("the menu holds " + std::to_string(MAX_TOP_ITEMS) + " items already");
    return STATUS_PROBLEM;
  }
  // The field and icon checks only noted their failures, so that they could all be told at once.
  // This return ends the run before the picture is read and before the image is changed.
  if (!good) return STATUS_PROBLEM;

  std::vector<uint8_t> library;
  // The enlarged library is made in memory only and goes to disk together with mibo.def in
  // save_menu. first receives the number of the new icon, which then takes the place of the one
  // --icon would have given.
  if (!o.icon_png.empty()) {
    IndexedPicture picture;
    int first = 0;
    if (!png_to_icon(o.icon_png, Dither::pattern, &picture, &error) ||
        !icon_library_appended(in_folder(*menu, ICON_LIBRARY_NAME), {picture}, &library, &first, &error))
      return complain(error);
    icon = first;
  }
  item.icon = int16_t(icon);
  std::string number;
  // k is still 0 unless --group named a group. A group 3 with two members gets the new one at
  // place 3, told as "added 3.3"; a top level of five items gets it at 6.
  if (k != 0) {
    int at = members_of(image.table[k - 1]) + 1;
    insert_menu_item(&image, item, k, at);
    number = std::to_string(k) + "." + std::to_string(at);
  } else {
    insert_menu_item(&image, item, 0, count + 1);
    number = std::to_string(count + 1);
  }
  std::vector<FilePart> with;
  // An empty library means that no picture was given, and miboicon.whf is then left out of the
  // edit.
  if (!library.empty()) with.push_back({in_folder(*menu, ICON_LIBRARY_NAME), library.data(), library.size()});
  if (!save_menu(*menu, with)) return STATUS_PROBLEM;
  printf("added %s\n", number.c_str());
  return STATUS_OK;
}

// The group to reopen follows its group when slots move, and is dropped with it.
void follow_reopen(MenuImage* image, int from, int to) {
  // A to of 0 means the item was removed. Take a reopen_group of 4: removing item 2 makes it 3,
  // moving 2 to 5 also makes it 3, moving 6 to 1 makes it 5, and removing 4 itself makes it 0. A
  // value of 0 matches none of the cases and stays, as item numbers start at 1.
  int reopen = image->header.reopen_group;
  if (reopen == from)
    image->header.reopen_group = int16_t(to);
  else if (to == 0 && reopen > from)
    image->header.reopen_group = int16_t(reopen - 1);
  else if (to != 0 && from < reopen && reopen <= to)
    image->header.reopen_group = int16_t(reopen - 1);
  else if (to != 0 && to <= reopen && reopen < from)
    image->header.reopen_group = int16_t(reopen + 1);
}

// A number the menu holds: item k of count, or member m of group k. -1, or
// the status to end with.
int check_number(const MenuImage& image, const std::string& text, int* k, int* m) {
  // Text that is no number at all is bad usage, while a well-formed number the menu does not hold
  // is a problem, so the two end with different statuses. Both are 0 or more, which is why -1 can
  // tell the caller to go on.
  if (!parse_item_number(text, k, m)) return usage("\"" + text + "\" is no item number (1-20, or G.M in group G)");
  int count = menu_image_count(image);
  // k is compared with count first, so that members_of is asked only about a slot in use. For an
  // item that is no group members_of gives 0, which refuses every G.M in it.
  if (*k > count || (*m != 0 && *m > members_of(image.table[*k - 1])))
    return complain("there is no item " + text + " (the menu has " + std::to_string(count) + " items)");
  return -1;
}

int command_remove(Menu* menu, const std::vector<std::string>& args) {
  if (args.size() != 1) return usage("remove takes one item number");
  MenuImage& image = menu->text.image;
  int k = 0, m = 0;
  if (int status = check_number(image, args[0], &k, &m); status >= 0) return status;
  if (m == 0) {
    // remove_menu_slot gets only the table and the blocks, not the header. The count is therefore
    // read before the removal and lowered by hand after it, and reopen_group has to be corrected
    // as well.
    int count = menu_image_count(image);
    remove_menu_slot(image.table, image.blocks, k, count);
    image.header.item_count = int16_t(count - 1);
    follow_reopen(&image, k, 0);
  } else {
    // As the menu deletes a member: the later ones move up, the last slot is emptied.
    MenuItem& group = image.table[k - 1];
    // Slots count from 0 here. Removing member 2 of 4 moves slot 1 to slot 3, the old slots 2 and
    // 3 become 1 and 2, and slot 3 is then emptied. The new count is worked out from the clamped
    // one, so a damaged member_count is put right too.
    int members = members_of(group);
    move_menu_slot(image.blocks[k - 1], MENU_RECORD_SIZE, m - 1, members - 1);
    image.blocks[k - 1][members - 1] = MenuItem{};
    group.member_count = int16_t(members - 1);
  }
  if (!save_menu(*menu)) return STATUS_PROBLEM;
  printf("removed %s\n", args[0].c_str());
  return STATUS_OK;
}

int command_move(Menu* menu, const std::vector<std::string>& args) {
  if (args.size() != 2) return usage("move takes two item numbers");
  MenuImage& image = menu->text.image;
  int k1 = 0, m1 = 0, k2 = 0, m2 = 0;
  if (int status = check_number(image, args[0], &k1, &m1); status >= 0) return status;
  // The target has to be an item that exists already: in a menu of five, "move 2 6" is refused and
  // "move 2 5" puts the item last.
  if (int status = check_number(image, args[1], &k2, &m2); status >= 0) return status;
  // The first test refuses a pair like 3 and 3.1, the second a pair like 2.1 and 3.1. A member
  // cannot change its group or come up to the top level by a move.
  if ((m1 == 0) != (m2 == 0) || (m1 != 0 && k1 != k2)) {
    complain("move works at the top level or inside one group: " + args[0] + " and " + args[1] + " are not alike");
    return STATUS_PROBLEM;
  }
  if (m1 == 0) {
    // move_menu_top takes the item numbers from 1 and moves the table and the blocks together, so
    // a group keeps its members. move_menu_slot below counts from 0, hence the - 1 there. Moving a
    // member changes no top-level number, so only this branch corrects reopen_group.
    move_menu_top(image.table, image.blocks, k1, k2);
    follow_reopen(&image, k1, k2);
  } else {
    move_menu_slot(image.blocks[k1 - 1], MENU_RECORD_SIZE, m1 - 1, m2 - 1);
  }
  if (!save_menu(*menu)) return STATUS_PROBLEM;
  printf("moved %s to %s\n", args[0].c_str(), args[1].c_str());
  return STATUS_OK;
}

int command_export(const Menu& menu, const std::vector<std::string>& args) {
  // An empty file name stands for standard output. The text comes from the loaded menu, so a
  // folder without mibo.def exports the fresh menu.
  if (args.size() > 1) return usage("export takes at most one file");
  return write_text_output(args.empty() ? "" : args[0], export_menu_text(menu.text)) ? STATUS_OK : STATUS_PROBLEM;
}

int command_import(Menu* menu, const std::vector<std::string>& args) {
  if (args.size() != 1) return usage("import takes one file");
  std::string text;
  if (!read_text_file(args[0], MENU_TEXT_MAX_BYTES, "a menu text", &text)) return STATUS_PROBLEM;
  MenuText imported;
  ProblemList problems;
  // The text is read into a MenuText of its own, never into the loaded menu, so a problem in any
  // line ends the command before a file is touched.
  if (!import_menu_text(text, &imported, &problems)) return complain_all(args[0], problems);
  // The previous mibo.def becomes mibo.bak in the same edit as the new menu.
  std::string previous;
  std::string def = in_folder(*menu, MENU_FILE_NAME);
  // The backup is made from the file read again as it stands, not from the image in memory. This
  // has to happen before the replacement, while def still holds the old menu.
  if (menu->def_exists && !read_text_file(def, DATA_FILE_MAX_BYTES, "a menu file", &previous)) return STATUS_PROBLEM;
  // The text holds the records; the bytes past them stay as the files hold them.
  std::vector<uint8_t> def_bytes = file_bytes(&imported.image, sizeof imported.image, menu->def_after);
  // options_after is empty when there was no mibooptn.dat, and the new file is then just the
  // options record.
  std::vector<uint8_t> options_bytes = file_bytes(&imported.options, sizeof imported.options, menu->options_after);
  std::vector<FilePart> parts;
  // The order is the backup, then the options, then mibo.def. A text without an [options] section
  // leaves an existing mibooptn.dat as it is, though the menu itself is replaced.
  if (menu->def_exists) parts.push_back({in_folder(*menu, MENU_BACKUP_NAME), previous.data(), previous.size()});
  if (imported.has_options)
    parts.push_back({in_folder(*menu, OPTIONS_FILE_NAME), options_bytes.data(), options_bytes.size()});
  parts.push_back({def, def_bytes.data(), def_bytes.size()});
  if (!replace_host_files(menu->folder, parts)) return STATUS_PROBLEM;
  int items = menu_image_count(imported.image);
  printf("imported %d item%s\n", items, items == 1 ? "" : "s");
  return STATUS_OK;
}

int command_import_desktop(Menu* menu, const std::vector<std::string>& args) {
  if (args.empty()) return usage("import-desktop takes desktop entries or folders of them");
  DesktopImport import;
  import.image = &menu->text.image;
  import.icon_library = in_folder(*menu, ICON_LIBRARY_NAME);
  // An unset terminal and an empty one both fall back to the default, since an entry with
  // Terminal=true needs some command to run in. The other two become empty strings when unset,
  // because a std::string cannot be made from a null pointer.
  const char* terminal = setting_text("MIBO_TERMINAL");
  const char* theme = setting_text("MIBO_ICON_THEME");
  const char* desktops = getenv("XDG_CURRENT_DESKTOP");
  import.terminal = terminal != nullptr && terminal[0] != 0 ? terminal : "x-terminal-emulator -e";
  import.icon_theme = theme != nullptr ? theme : "";
  import.desktops = desktops != nullptr ? desktops : "";
  // import.image points at the loaded menu, so the entries are added to it in memory. A negative
  // result ends the command without saving; 0 is a run that found nothing to add, and the files
  // are not rewritten for it.
  int added = import_desktop_entries(args, &import);
  if (added < 0) return STATUS_PROBLEM;
  std::vector<FilePart> icons;
  if (!import.icon_bytes.empty())
    icons.push_back({import.icon_library, import.icon_bytes.data(), import.icon_bytes.size()});
  if (added > 0 && !save_menu(*menu, icons)) return STATUS_PROBLEM;
  printf("added %d item%s\n", added, added == 1 ? "" : "s");
  // A file that could not be read is a problem, though the others were taken.
  return import.unreadable > 0 ? STATUS_PROBLEM : STATUS_OK;
}

int command_import_dos(Menu* menu, const std::vector<std::string>& args) {
  DosImport import;
  std::string folder, pick;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--dry-run") {
      import.dry_run = true;
    } else if (args[i] == "--pick") {
      // The value of --pick is taken here by stepping i past it, so the loop does not see it again
      // as a folder.
      if (i + 1 >= args.size()) return usage("--pick needs a game folder");
      pick = args[++i];
    } else if (folder.empty() && (args[i].empty() || args[i][0] != '-')) {
      // Only the first argument without a dash becomes the folder. A second one finds folder
      // filled and falls through to the usage message.
      folder = args[i];
    } else {
      return usage("import-dos takes [--dry-run] [--pick GAME] and one FOLDER");
    }
  }
  if (folder.empty()) return usage("import-dos takes a folder of games");
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return complain(folder + ": no such folder");
  import.folder = std::filesystem::absolute(folder, error).lexically_normal().string();
  // lexically_normal keeps a closing slash, so "/games/" is cut to "/games", while the root "/"
  // has to stay whole.
  if (import.folder.size() > 1 && import.folder.back() == '/') import.folder.pop_back();
  std::string dos_name, problem;
  if (!dos_import_reachable(import.folder, &dos_name, &problem)) return complain(problem);
  if (!pick.empty()) {
    // GAME is resolved from the working folder, not from FOLDER: with "--pick games/keen games"
    // typed in /home/u it becomes /home/u/games/keen. The search below compares plain text, so a
    // closing slash has to go; a path ending in one has an empty filename, and its parent is the
    // same folder without the slash.
    std::filesystem::path game_path = std::filesystem::absolute(pick, error).lexically_normal();
    if (game_path.filename().empty()) game_path = game_path.parent_path();
    std::vector<DosGame> games = find_dos_games(import.folder, nullptr);
    auto game =
        std::find_if(games.begin(), games.end(), [&](const DosGame& g) { return g.folder == game_path.string(); });
    if (game == games.end()) return complain(pick + ": not a game of " + folder + " (a folder holding DOS programs)");
    std::string list;
    // The programs are shown from 1 but stored from 0. The first is the one the rules would take,
    // which is also what a bare Enter chooses.
    for (size_t i = 0; i < game->programs.size(); ++i)
      list += std::to_string(i + 1) + "\t" + game->programs[i].name + (i == 0 ? "\tthe rules' choice" : "") +
              (game->programs[i].setup ? "\ta setup program" : "") + "\n";
    std::printf("%s%s (1-%zu, Enter for 1): ", list.c_str(), printable_text(game->name).c_str(), game->programs.size());
    // The prompt ends without a newline, so it could wait in the buffer while fgets already waits
    // for the answer.
    std::fflush(stdout);
    char answer[32] = {};
    long chosen = 1;
    // End of input is not the same as Enter: it cancels, while an empty line keeps chosen at 1.
    // Cutting at the first line ending turns "3\n" into "3" before the number is parsed.
    if (std::fgets(answer, sizeof answer, stdin) == nullptr) return complain("no program chosen; nothing was added");
    std::string text(answer, strcspn(answer, "\r\n"));
    if (!text.empty() && !parse_number(text, 1, long(game->programs.size()), &chosen))
      return complain("\"" + text + "\" is none of the numbers; nothing was added");
    std::printf("\n");
    import.picked_game = game->folder;
    import.picked_program = game->programs[size_t(chosen - 1)].name;
  }
  import.image = &menu->text.image;
  import.icon_library = in_folder(*menu, ICON_LIBRARY_NAME);
  // The games go into the menu in memory on a dry run as well, so its count is worked out the same
  // way. The test before save_menu is what keeps the files unchanged then.
  int added = import_dos_games(&import);
  if (added < 0) return STATUS_PROBLEM;
  std::vector<FilePart> icons;
  if (!import.icon_bytes.empty())
    icons.push_back({import.icon_library, import.icon_bytes.data(), import.icon_bytes.size()});
  if (!import.dry_run && added > 0 && !save_menu(*menu, icons)) return STATUS_PROBLEM;
  std::printf("%s %d game%s\n", import.dry_run ? "would add" : "added", added, added == 1 ? "" : "s");
  return STATUS_OK;
}

}  // namespace

int main(int argc, char** argv) {
  command_name = "mibo-menu";
  CommandLine line;
  int status = read_command_line(
      argc, argv, HELP, {"list", "add", "remove", "move", "export", "import", "import-desktop", "import-dos"}, &line);
  // A status of 0 or more means that the run ends here; a negative one means that line holds a
  // command to carry out.
  if (status >= 0) return status;
  const std::string& command = line.command;
  const std::vector<std::string>& rest = line.rest;
  Menu menu;
  menu.folder = menu_folder(line.folder);
  if (menu.folder.empty()) return STATUS_PROBLEM;
  if (!menu_folder_exists(menu.folder)) return STATUS_PROBLEM;
  // Held from the first read to the last write, so that no edit is lost.
  int lock = -1;
  // An import-dos --dry-run only reads, as list and export do.
  bool dry_run = command == "import-dos" && std::find(rest.begin(), rest.end(), "--dry-run") != rest.end();
  // Commands count as writing unless they are named here, so a new command gets the writer's lock
  // by default, and one that only reads has to be added to this line.
  bool writes = command != "list" && command != "export" && !dry_run;
  // The lock is taken before load_menu: an edit made by another command between the reading and
  // the saving would otherwise be overwritten. main does not release it, so it stays until the
  // process ends.
  if (!lock_menu_folder(menu.folder, writes, &lock)) return STATUS_PROBLEM;
  if (!load_menu(&menu)) return STATUS_PROBLEM;
  if (command == "list")
    return status_after_output(rest.empty() ? command_list(menu) : usage("list takes no arguments"));
  if (command == "add") return status_after_output(command_add(&menu, rest));
  if (command == "remove") return status_after_output(command_remove(&menu, rest));
  if (command == "move") return status_after_output(command_move(&menu, rest));
  if (command == "export") return status_after_output(command_export(menu, rest));
  if (command == "import") return status_after_output(command_import(&menu, rest));
  if (command == "import-dos") return status_after_output(command_import_dos(&menu, rest));
  // import-desktop has no test of its own and relies on read_command_line accepting only the names
  // in the list above. A name added there without a line here would run this import.
  return status_after_output(command_import_desktop(&menu, rest));
}
