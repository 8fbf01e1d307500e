// The games of a folder placed into the menu: skipped when the menu has them,
// into the import's groups with room first, then into new ones while the
// desktop has room; the icons of their pictures appended to the icon
// library in one write. No global state.
#include "commands/dos_import.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "commands/command_kit.h"
#include "formats/picture_files.h"
#include "formats/text_code.h"
#include "formats/whf_file.h"
#include "platform/dos.h"

namespace fs = std::filesystem;

namespace {

constexpr int GAME_ICON = 28;  // the joystick of the package's library
constexpr int GROUP_ICON = 8;  // the games' group
constexpr int DOSBOX_OWN_DRIVE = 'Z' - 'A';

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// A UTF-8 text in Johab, characters without a Johab code left out, cut to
// max bytes on a whole character, blanks at its end taken away.
std::string johab_title(const std::string& utf8, size_t max) {
  std::string johab;
  for (size_t i = 0; i < utf8.size();) {
    size_t length = 1;
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    std::string character, problem;
    if (utf8_to_johab(utf8.substr(i, length), &character, &problem)) johab += character;
    i += length;
  }
  johab = cut_johab(johab, max);
  while (!johab.empty() && johab.back() == ' ') johab.pop_back();
  return johab;
}

std::string field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

void set_field(char* target, size_t size, const std::string& text) {
  std::memset(target, 0, size);
  std::memcpy(target, text.data(), std::min(text.size(), size - 1));
}

int members_of(const MenuItem& item) {
  return item.is_group == 1 ? std::clamp(int(item.member_count), 0, MAX_GROUP_ITEMS) : 0;
}

// The title of the import's group number n: FOLDER's title and n.
std::string group_title(const std::string& folder_title, int n) {
  std::string number = " ";  // appended: GCC 12 takes " " + text for an overlapping copy
  number += std::to_string(n);
  std::string title = johab_title(folder_title, MENU_TITLE_MAX - number.size());
  title += number;
  return title;
}

// The host folder and program name an item starts, lower case for comparing.
std::string item_key(const MenuItem& item) {
  std::string workdir = field(item.workdir, sizeof item.workdir), program = field(item.program, sizeof item.program);
  std::string host;
  if (!dos_host_path(workdir.c_str(), &host)) return "";
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(host, error);
  return canonical.string() + "\n" + lower(program.substr(0, program.find(' ')));
}

// Where the menu has the game already: its number, or "".
std::string number_in_menu(const MenuImage& image, const std::string& key) {
  for (int k = 1; k <= menu_image_count(image); ++k) {
    const MenuItem& top = image.table[k - 1];
    if (top.is_group != 1 && item_key(top) == key) return std::to_string(k);
    for (int m = 1; m <= members_of(top); ++m)
      if (item_key(image.blocks[k - 1][m - 1]) == key) return std::to_string(k) + "." + std::to_string(m);
  }
  return "";
}

}  // namespace

bool dos_import_reachable(const std::string& folder, std::string* dos_name, std::string* problem) {
  if (dos_name_of_host_path(folder, dos_name) && (*dos_name)[0] - 'A' != DOSBOX_OWN_DRIVE) return true;
  char letter = 0;
  std::string root;
  for (int drive = 'D' - 'A'; drive < DOSBOX_OWN_DRIVE && letter == 0; ++drive)
    if (!dos_drive_root(drive, &root)) letter = char('A' + drive);
  std::string line = std::string(1, letter != 0 ? letter : 'G') + " = " + folder;
  *problem =
      folder + " is on no drive DOS programs can start from (" +
      (dos_name->empty() ? std::string("no drive of the map holds it") : "only Z:, which is DOSBox's own, holds it") +
      "); the line \"" + line + "\" in the [drives] of mibo.conf would make it drive " + line.substr(0, 1) + ":";
  return false;
}

int import_dos_games(DosImport* import) {
  MenuImage& image = *import->image;
  std::vector<std::string> empty;
  std::vector<DosGame> games = find_dos_games(import->folder, &empty);
  std::vector<IndexedPicture> library;
  std::string error;
  read_icon_library(import->icon_library, &library, &error);
  int icon_count = int(library.size());
  int game_icon = icon_count >= GAME_ICON ? GAME_ICON : 0, group_icon = icon_count >= GROUP_ICON ? GROUP_ICON : 0;
  std::string folder_title = dos_game_title(fs::path(import->folder).filename().string());
  const char* verb = import->dry_run ? "would add" : "added";

  // The import's groups already on the desktop, by their numbers.
  std::vector<int> groups;  // top-level numbers, in the order of their titles' numbers
  int last_number = 0;
  for (int n = 1; n <= MAX_TOP_ITEMS; ++n) {
    std::string title = group_title(folder_title, n);
    for (int k = 1; k <= menu_image_count(image); ++k) {
      const MenuItem& item = image.table[k - 1];
      if (item.is_group == 1 && field(item.title, sizeof item.title) == title) {
        groups.push_back(k);
        last_number = n;
        break;
      }
    }
  }

  std::vector<IndexedPicture> icons;               // to append, in order
  std::vector<std::pair<MenuItem*, int>> icon_of;  // the item and its index in icons
  int added = 0;
  std::string out;
  for (DosGame& game : games) {
    if (game.folder == import->picked_game) {
      auto chosen = std::find_if(game.programs.begin(), game.programs.end(),
                                 [&](const DosProgram& p) { return p.name == import->picked_program; });
      if (chosen != game.programs.end()) std::rotate(game.programs.begin(), chosen, chosen + 1);
    }
    std::string shown = printable_text(game.name);  // a name from outside, shown on a terminal
    std::string dos_folder, host_spelt;
    const DosProgram& program = game.programs.front();
    auto skip = [&](const std::string& why) { out += "skipped\t" + shown + "\t" + why + "\n"; };
    if (program.setup && game.folder != import->picked_game) {
      skip("only setup programs (" + program.name + "); pick one with --pick");
      continue;
    }
    if (!dos_name_of_host_path(game.folder, &host_spelt) || !dos_short_full_name(host_spelt.c_str(), &dos_folder)) {
      skip("on no drive");
      continue;
    }
    if (dos_folder.size() > size_t(MENU_PATH_MAX)) {
      skip("its DOS name " + dos_folder + " is longer than the 40 bytes of a working directory");
      continue;
    }
    std::error_code canonical_error;
    std::string key = fs::weakly_canonical(game.folder, canonical_error).string() + "\n" + lower(program.name);
    if (std::string there = number_in_menu(image, key); !there.empty()) {
      skip("in the menu already, as " + there);
      continue;
    }
    // A group of the import with room, else a new one while the desktop has room.
    int k = 0;
    for (int group : groups)
      if (members_of(image.table[group - 1]) < MAX_GROUP_ITEMS && k == 0) k = group;
    if (k == 0) {
      int count = menu_image_count(image);
      if (count >= MAX_TOP_ITEMS) {
        skip("the desktop holds its 20 items");
        continue;
      }
      MenuItem group{};
      group.is_group = 1;
      group.icon = int16_t(group_icon);
      set_field(group.title, sizeof group.title, group_title(folder_title, ++last_number));
      image.table[count] = group;
      std::memset(image.blocks[count], 0, sizeof image.blocks[count]);
      image.header.item_count = int16_t(count + 1);
      groups.push_back(count + 1);
      k = count + 1;
    }
    MenuItem item{};
    std::string title = johab_title(dos_game_title(game.name), MENU_TITLE_MAX);
    set_field(item.title, sizeof item.title, title.empty() ? std::string("DOS") : title);
    set_field(item.workdir, sizeof item.workdir, dos_folder);
    set_field(item.program, sizeof item.program, program.name);
    item.icon = int16_t(game_icon);
    std::string icon_text = "icon " + std::to_string(game_icon);
    IndexedPicture icon;
    std::string picture_error;
    if (!game.picture.empty() && picture_file_to_icon(game.picture, Dither::pattern, &icon, &picture_error)) {
      icons.push_back(icon);
      icon_text = "icon " + std::to_string(icon_count + int(icons.size())) + " from " +
                  fs::path(game.picture).filename().string();
    }
    MenuItem& group = image.table[k - 1];
    int m = members_of(group) + 1;
    image.blocks[k - 1][m - 1] = item;
    group.member_count = int16_t(m);
    if (icon_text.find(" from ") != std::string::npos)
      icon_of.emplace_back(&image.blocks[k - 1][m - 1], int(icons.size()) - 1);
    out += std::string(verb) + "\t" + std::to_string(k) + "." + std::to_string(m) + "\t" + johab_to_utf8(title) + "\t" +
           dos_folder + "\t" + program.name + "\t" + icon_text + "\tgroup \"" +
           johab_to_utf8(field(group.title, sizeof group.title)) + "\"\n";
    ++added;
  }
  for (const std::string& name : empty) out += "skipped\t" + printable_text(name) + "\tno DOS program in it\n";

  if (!import->dry_run && !icons.empty()) {
    int first = 0;
    if (!icon_library_appended(import->icon_library, icons, &import->icon_bytes, &first, &error)) {
      complain(error + "; nothing was added");
      return -1;
    }
    for (const auto& [item, index] : icon_of) item->icon = int16_t(first + index);
  }
  std::fputs(out.c_str(), stdout);
  return added;
}
