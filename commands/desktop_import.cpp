// Desktop entries made into menu items.
#include "commands/desktop_import.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "commands/command_kit.h"
#include "commands/desktop_entry.h"
#include "commands/field_text.h"
#include "commands/icon_theme.h"
#include "formats/text_code.h"
#include "formats/whf_file.h"
#include "platform/dos.h"

namespace fs = std::filesystem;

namespace {

// A desktop entry is a few KB, its translations included.
constexpr long DESKTOP_ENTRY_MAX_BYTES = 1L << 20;

// The desktop entry files named: files as given, folders' *.desktop sorted.
// named says whether the user named the file itself.
struct EntryFile {
  std::string path;
  // Decides whether make_item speaks up about an entry that is hidden, for another desktop or no
  // application: in a folder those are passed over silently.
  bool named;
};

// The order of the paths is kept; only the files within one folder are sorted, since a directory
// iterator gives them in no set order. A path that does not exist is no directory either, so it
// goes in as a named file and is left for the reading to refuse.
std::vector<EntryFile> entry_files(const std::vector<std::string>& paths) {
  std::vector<EntryFile> files;
  for (const std::string& path : paths) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
      files.push_back({path, true});
      continue;
    }
    std::vector<std::string> found;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
      if (entry.path().extension() == ".desktop") found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    for (const std::string& file : found) files.push_back({file, false});
  }
  return files;
}

// The words after a program as its program line gives them to it: the launch
// splits at blanks and groups in double quotes, so a word with a blank is
// quoted. false for a word the line cannot carry (one with a double quote).
bool program_line_words(const std::vector<std::string>& words, size_t from, std::string* line) {
  for (size_t i = from; i < words.size(); i++) {
    const std::string& word = words[i];
    if (word.find('"') != std::string::npos) return false;
    bool blank = word.empty() || word.find_first_of(" \t") != std::string::npos;
    *line += " " + (blank ? "\"" + word + "\"" : word);
  }
  return true;
}

// The host file a command's first word starts: a path as it stands, else the
// first executable of that name along $PATH. "" when there is none.
std::string find_program(const std::string& word) {
  // A word with a slash is never looked up along $PATH.
  if (word.find('/') != std::string::npos) return access(word.c_str(), X_OK) == 0 ? word : "";
  const char* path = getenv("PATH");
  std::string list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string candidate = list.substr(start, end - start) + "/" + word;
    std::error_code error;
    // The execute permission alone would let a folder through, hence the test for a regular file.
    // Empty parts of the list are skipped, not read as the current folder.
    if (end > start && access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate, error)) return candidate;
    start = end + 1;
  }
  return "";
}

// The status complain returns is dropped, because skipping one entry does not end the import.
void notice(const std::string& file, const std::string& what) { complain(file + ": " + what); }

// A text of the record from UTF-8, or false with a notice.
bool record_text(const std::string& file, const char* what, const std::string& utf8, std::string* johab) {
  std::string problem = control_byte_problem(utf8);
  if (problem.empty() && utf8_to_johab(utf8, johab, &problem)) return true;
  notice(file, std::string("skipped: the ") + what + " \"" + utf8 + "\": " + problem);
  return false;
}

// One entry made into an item; false (with a notice where the user would
// want one) when it is skipped.
bool make_item(const EntryFile& file, const DesktopEntry& entry, const DesktopImport& import, MenuItem* item,
               std::string* icon_file) {
  memset(item, 0, sizeof *item);
  if (!entry.application || entry.hidden || !shown_on_desktop(entry, import.desktops)) {
    if (file.named)
      notice(file.path, !entry.application ? "skipped: not an application"
                        : entry.hidden     ? "skipped: the entry is hidden (NoDisplay or Hidden)"
                                           : "skipped: the entry is for another desktop");
    return false;
  }
  if (!entry.exec_problem.empty()) {
    notice(file.path, "skipped: " + entry.exec_problem);
    return false;
  }
  if (entry.exec_words.empty()) {
    notice(file.path, "skipped: the entry has no Exec");
    return false;
  }
  std::string title, workdir, program;
  if (!record_text(file.path, "title", entry.name, &title)) return false;
  if (title.size() > size_t(MENU_TITLE_MAX)) {
    // On a whole character, without the blank a cut between words leaves.
    std::string cut = cut_johab(title, MENU_TITLE_MAX);
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    notice(file.path, "the title \"" + entry.name + "\" is cut to \"" + johab_to_utf8(cut) + "\" (12 bytes)");
    title = cut;
  }

  // The program: its file on the drive map. One that asks for a terminal is
  // checked the same way and handed to the terminal as words of its own
  // after the terminal's, never as one text a shell would read.
  const std::string& word = entry.exec_words[0];
  // mibo's own entry: the menu would start itself in its own place.
  if (fs::path(word).filename() == "mibo") {
    if (file.named) notice(file.path, "skipped: the entry of mibo itself");
    return false;
  }
  std::string host = find_program(word), dos_program;
  if (host.empty()) {
    notice(file.path, "skipped: the program " + word + " is not installed");
    return false;
  }
  std::vector<std::string> words = entry.exec_words;
  if (entry.terminal) {
    // The terminal setting's words as a command line's: blanks separate,
    // double quotes group.
    std::vector<std::string> terminal = dos_split_command_tail(import.terminal);
    host = terminal.empty() ? "" : find_program(terminal[0]);
    if (host.empty()) {
      notice(file.path, "skipped: the terminal " + import.terminal + " is not installed");
      return false;
    }
    words.insert(words.begin(), terminal.begin(), terminal.end());
  }
  if (!dos_name_of_host_path(host, &dos_program)) {
    notice(file.path, "skipped: " + host + " lies on no drive of the PC");
    return false;
  }
  std::string line = dos_program;
  if (!program_line_words(words, 1, &line)) {
    notice(file.path, "skipped: Exec has a word with a double quote, which a program line cannot pass");
    return false;
  }
  if (!record_text(file.path, "program line", line, &program)) return false;

  // The working directory: Path, else the program's own folder.
  std::string folder = !entry.path.empty() ? entry.path : fs::path(host).parent_path().string();
  std::string dos_folder;
  if (!dos_name_of_host_path(folder, &dos_folder)) {
    notice(file.path, "skipped: the folder " + folder + " lies on no drive of the PC");
    return false;
  }
  if (!record_text(file.path, "working directory", dos_folder, &workdir)) return false;
  for (const std::string* field : {&program, &workdir}) {
    if (field->size() > size_t(MENU_PATH_MAX)) {
      notice(file.path, "skipped: " + std::string(field == &program ? "the program line \"" : "the folder \"") +
                            johab_to_utf8(*field) + "\" is over the 40 bytes an item holds");
      return false;
    }
  }
  memcpy(item->title, title.data(), title.size());
  memcpy(item->workdir, workdir.data(), workdir.size());
  memcpy(item->program, program.data(), program.size());

  *icon_file = find_theme_icon(entry.icon, import.icon_theme);
  if (icon_file->empty() && !entry.icon.empty())
    notice(file.path, "no icon " + entry.icon + " in the icon themes; the item has none");
  return true;
}

// The number of the item or member that starts the same program line from the
// same folder, "" when none does: importing a folder again adds nothing twice.
std::string item_like(const MenuImage& image, int count, const MenuItem& item) {
  // The comparison is bounded by the field sizes, so a field filled to its last byte is not read
  // past its end. Title and icon do not count, so an item the user has renamed is still
  // recognised.
  auto same = [&](const MenuItem& other) {
    return strncmp(other.program, item.program, sizeof item.program) == 0 &&
           strncmp(other.workdir, item.workdir, sizeof item.workdir) == 0;
  };
  // Numbers start at 1 while the arrays start at 0: table[1] is item "2", and blocks[1][2] is its
  // member "2.3".
  for (int k = 1; k <= count; k++) {
    const MenuItem& top = image.table[k - 1];
    if (top.is_group != 1 && same(top)) return std::to_string(k);
    // The count is part of the menu's data, so it is clamped to keep the loop inside the block.
    int members = top.is_group == 1 ? std::clamp(int(top.member_count), 0, MAX_GROUP_ITEMS) : 0;
    for (int m = 1; m <= members; m++)
      if (same(image.blocks[k - 1][m - 1])) return std::to_string(k) + "." + std::to_string(m);
  }
  return "";
}

}  // namespace

int import_desktop_entries(const std::vector<std::string>& paths, DesktopImport* import) {
  MenuImage& image = *import->image;
  int count = menu_image_count(image);
  const int first_slot = count;
  std::vector<IndexedPicture> icons;
  std::vector<std::pair<int, int>> slot_icons;  // slot, index into icons
  std::vector<std::string> left_out;
  for (const EntryFile& file : entry_files(paths)) {
    std::string text;
    if (!read_text_file(file.path, DESKTOP_ENTRY_MAX_BYTES, "a desktop entry", &text)) {
      import->unreadable++;
      continue;
    }
    DesktopEntry entry;
    entry.file = file.path;
    if (!parse_desktop_entry(text, &entry)) {
      notice(file.path, "skipped: no [Desktop Entry] in it");
      continue;
    }
    MenuItem item;
    std::string icon_file;
    if (!make_item(file, entry, *import, &item, &icon_file)) continue;
    std::string existing = item_like(image, count, item);
    if (!existing.empty()) {
      notice(file.path, "skipped: the menu has it already as item " + existing);
      continue;
    }
    if (count >= MAX_TOP_ITEMS) {
      left_out.push_back(entry.name + " (" + fs::path(file.path).filename().string() + ")");
      continue;
    }
    if (!icon_file.empty()) {
      IndexedPicture icon;
      std::string error;
      if (icon_from_file(icon_file, &icon, &error)) {
        slot_icons.emplace_back(count, int(icons.size()));
        icons.push_back(icon);
      } else {
        notice(file.path, error + "; the item has no icon");
      }
    }
    image.table[count] = item;
    memset(image.blocks[count], 0, sizeof image.blocks[count]);
    count++;
  }
  if (!left_out.empty()) {
    std::string names;
    for (const std::string& name : left_out) names += (names.empty() ? "" : ", ") + name;
    complain("the menu holds " + std::to_string(MAX_TOP_ITEMS) + " items; left out: " + names);
  }
  if (!icons.empty()) {
    int first = 0;
    std::string error;
    if (!icon_library_appended(import->icon_library, icons, &import->icon_bytes, &first, &error)) {
      complain(error + "; nothing was added");
      return -1;
    }
    for (const auto& [slot, index] : slot_icons) image.table[slot].icon = int16_t(first + index);
  }
  image.header.item_count = int16_t(count);
  return count - first_slot;
}
