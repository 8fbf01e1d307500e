// Telling DOS games and their main programs apart in a folder of games, by
// the files' contents and the rules written in docs/decisions.md.
// No global state.
#include "commands/dos_games.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "formats/picture_files.h"
#include "platform/dos_short_names.h"

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t COM_MAX_BYTES = 65280;  // 64 KB less the program segment prefix and a stack
constexpr int GAME_DEPTH_MAX = 3;
constexpr size_t BATCH_MAX_BYTES = 64 * 1024;

// Programs that set a game up rather than start it, by the base of their
// names; besides these, every name starting with SETUP, INSTAL or UNINST.
const char* const SETUP_NAMES[] = {
    "CONFIG",    // configuration
    "CONFIGUR",  //
    "SETSOUND",  // sound setup
    "SETBLAST",  //
    "SETSND",    //
    "SNDSETUP",  //
    "SOUNDSET",  //
    "SETMIDI",   //
    "DEINSTAL",  // removal
    "SETMAIN",   //
};
const char* const SETUP_PREFIXES[] = {"SETUP", "INSTAL", "UNINST"};

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::string base_of(const std::string& name) { return upper(name.substr(0, name.find('.'))); }

std::string extension_of(const std::string& name) {
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? "" : upper(name.substr(dot + 1));
}

bool is_setup_name(const std::string& name) {
  std::string base = base_of(name);
  for (const char* setup : SETUP_NAMES)
    if (base == setup) return true;
  for (const char* prefix : SETUP_PREFIXES)
    if (base.compare(0, std::strlen(prefix), prefix) == 0) return true;
  return false;
}

// The first bytes of a file, at most count.
std::string head_of(const std::string& path, size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), std::streamsize(count));
  bytes.resize(size_t(in.gcount()));
  return bytes;
}

// An MZ header of a DOS program: not one of a Windows program (PE or NE),
// whose DOS part only says it needs Windows.
bool is_dos_exe(const std::string& path, uintmax_t size) {
  std::string head = head_of(path, 64);
  if (head.size() < 28 || !(head.compare(0, 2, "MZ") == 0 || head.compare(0, 2, "ZM") == 0)) return false;
  auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(head[i])); };
  uint32_t relocations_at = byte(24) | byte(25) << 8;
  if (relocations_at < 0x40 || head.size() < 64) return true;
  uint32_t new_header = byte(60) | byte(61) << 8 | byte(62) << 16 | byte(63) << 24;
  if (new_header == 0 || new_header + 4 > size) return true;
  std::ifstream in(path, std::ios::binary);
  in.seekg(std::streamoff(new_header));
  char magic[2] = {};
  in.read(magic, 2);
  bool windows = in && ((magic[0] == 'P' && magic[1] == 'E') || (magic[0] == 'N' && magic[1] == 'E'));
  return !windows;
}

// A batch file: text, no NUL byte.
bool is_batch_text(const std::string& path, uintmax_t size) {
  if (size > BATCH_MAX_BYTES) return false;
  std::string text = head_of(path, size_t(size));
  return text.find('\0') == std::string::npos;
}

// The words of a batch file in upper case, split at everything a DOS name
// does not hold.
std::vector<std::string> batch_words(const std::string& path) {
  std::string text = upper(head_of(path, BATCH_MAX_BYTES));
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    bool part = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("_-~!#$&'()@^{}.", c) != nullptr;
    if (part && c != 0) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The folder's name as keys a program's name is like: from each word on,
// the letters and digits of the rest of the name, its first four, when at
// least three ("Commander Keen 4" gives COMM and KEEN).
std::vector<std::string> name_keys(const std::string& folder_name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : upper(folder_name) + " ") {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  std::vector<std::string> keys;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string rest;
    for (size_t j = i; j < words.size(); ++j) rest += words[j];
    if (rest.size() >= 3) keys.push_back(rest.substr(0, 4));
  }
  return keys;
}

// How like the folder's name a program's name is: the index of the first
// key its base starts with, or -1.
int likeness(const std::vector<std::string>& keys, const DosProgram& program) {
  std::string base = base_of(program.name);
  for (size_t i = 0; i < keys.size(); ++i)
    if (base.compare(0, keys[i].size(), keys[i]) == 0) return int(i);
  return -1;
}

bool is_hidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

// The names of folder's subfolders in byte order, hidden ones and links left out.
std::vector<std::string> subfolders(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (!is_hidden(name) && entry.is_directory(error) && !entry.is_symlink(error)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The folder at depth as a game, or else the games of its subfolders.
void look_into(const fs::path& path, int depth, std::vector<DosGame>* games) {
  DosGame game;
  game.programs = dos_programs_in(path.string(), &game.long_named);
  if (!game.programs.empty()) {
    game.folder = path.string();
    game.name = path.filename().string();
    order_by_main_program(game.name, &game.programs);
    game.picture = largest_picture_in(game.folder);
    games->push_back(game);
    return;
  }
  if (depth < GAME_DEPTH_MAX)
    for (const std::string& name : subfolders(path)) look_into(path / name, depth + 1, games);
}

}  // namespace

std::vector<DosProgram> dos_programs_in(const std::string& folder, std::vector<std::string>* long_named) {
  std::vector<DosProgram> programs;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::error_code file_error;
    if (!entry.is_regular_file(file_error)) continue;
    std::string name = entry.path().filename().string();
    std::string extension = extension_of(name);
    uintmax_t size = entry.file_size(file_error);
    if (file_error || size == 0) continue;
    DosProgram program;
    program.name = name;
    program.size_bytes = size;
    std::string path = entry.path().string();
    if (extension == "EXE" && is_dos_exe(path, size))
      program.kind = DosProgramKind::exe;
    else if (extension == "COM" && (size <= COM_MAX_BYTES || is_dos_exe(path, size)))
      program.kind = DosProgramKind::com;
    else if (extension == "BAT" && is_batch_text(path, size))
      program.kind = DosProgramKind::batch;
    else
      continue;
    if (!dos_is_short_name(name)) {
      if (long_named != nullptr) long_named->push_back(name);
      continue;
    }
    program.setup = is_setup_name(name);
    programs.push_back(program);
  }
  std::sort(programs.begin(), programs.end(), [](const DosProgram& a, const DosProgram& b) { return a.name < b.name; });
  if (long_named != nullptr) std::sort(long_named->begin(), long_named->end());
  // A batch file starts the game when it names one of the folder's other
  // programs that is not a setup program.
  for (DosProgram& program : programs) {
    if (program.kind != DosProgramKind::batch || program.setup) continue;
    std::vector<std::string> words = batch_words(folder + "/" + program.name);
    for (const DosProgram& other : programs) {
      if (other.kind == DosProgramKind::batch || other.setup) continue;
      std::string base = base_of(other.name), full = upper(other.name);
      for (const std::string& word : words) {
        std::string last = word.substr(word.find_last_of("\\") + 1);
        if (last == base || last == full) program.starter = true;
      }
    }
  }
  return programs;
}

std::vector<DosGame> find_dos_games(const std::string& root, std::vector<std::string>* empty) {
  std::vector<DosGame> games;
  for (const std::string& name : subfolders(root)) {
    size_t before = games.size();
    look_into(fs::path(root) / name, 1, &games);
    if (games.size() == before && empty != nullptr) empty->push_back(name);
  }
  return games;
}

void order_by_main_program(const std::string& folder_name, std::vector<DosProgram>* programs) {
  std::vector<std::string> keys = name_keys(folder_name);
  // Smaller ranks first: setup last; then how like the folder's name; then a
  // starting batch file, a program (the larger first), another batch file.
  auto rank = [&](const DosProgram& p) {
    int like = likeness(keys, p);
    int kind = p.starter ? 0 : p.kind != DosProgramKind::batch ? 1 : 2;
    return std::tuple(p.setup ? 1 : 0, like < 0 ? int(keys.size()) : like, kind);
  };
  std::stable_sort(programs->begin(), programs->end(), [&](const DosProgram& a, const DosProgram& b) {
    auto ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    if (std::get<2>(ra) == 1) return a.size_bytes > b.size_bytes;
    return false;  // name order, as the programs came
  });
}

std::string dos_game_title(const std::string& folder_name) {
  std::string title = folder_name;
  auto trim = [&] {
    while (!title.empty() && std::strchr(" -_,.:;", title.back()) != nullptr) title.pop_back();
  };
  for (bool changed = true; changed;) {
    changed = false;
    trim();
    char last = title.empty() ? 0 : title.back();
    char open = last == ')' ? '(' : last == ']' ? '[' : last == '}' ? '{' : 0;
    size_t at = open != 0 ? title.find_last_of(open) : std::string::npos;
    if (at != std::string::npos && at > 0) {
      title.erase(at);
      changed = true;
      continue;
    }
    // A year at the end, after a blank: 19xx or 20xx.
    size_t n = title.size();
    if (n > 5 && title[n - 5] == ' ' && (title.compare(n - 4, 2, "19") == 0 || title.compare(n - 4, 2, "20") == 0) &&
        std::isdigit(static_cast<unsigned char>(title[n - 2])) &&
        std::isdigit(static_cast<unsigned char>(title[n - 1]))) {
      title.erase(n - 5);
      changed = true;
    }
  }
  return title.empty() ? folder_name : title;
}

std::string largest_picture_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string(), extension = extension_of(name);
    if ((extension == "PNG" || extension == "BMP" || extension == "ICO") && entry.is_regular_file(error))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::string best;
  long best_area = 0;
  for (const std::string& name : names) {
    Picture picture;
    std::string ignored;
    if (!read_picture_file(folder + "/" + name, &picture, &ignored)) continue;
    long area = long(picture.width) * picture.height;
    if (area > best_area) {
      best = folder + "/" + name;
      best_area = area;
    }
  }
  return best;
}
