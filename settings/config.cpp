// The PC's settings: the table of every MIBO_* setting with its check, the
// configuration file read with libinih, the environment checked by the same
// rules, and the drive map that results. Owns ConfigState.
#include "settings/config.h"

#include "settings/error_log.h"

#include <ini.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The longest line the file may have; inih needs 3 bytes more.
constexpr int CONFIG_LINE_MAX = 4096;
// A value or name is echoed in a message up to this many characters.
constexpr size_t ECHO_MAX = 40;
// The far heap can be at most the PC's whole address space.
constexpr long FAR_HEAP_MAX = 1048576;

struct ConfigState {
  bool loaded = false;
  int result = 0;
};

ConfigState config;

bool same_text_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

bool one_of(const char* value, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (same_text_ignoring_case(value, name)) return true;
  return false;
}

// A whole decimal number, nothing before or after it.
bool whole_number(const char* text, long* number) {
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, *number);
  return error == std::errc() && stop == end && stop != text;
}

bool number_in(const char* value, long low, long high) {
  long number = 0;
  return whole_number(value, &number) && number >= low && number <= high;
}

bool check_scale(const char* value, std::string* why) {
  if (number_in(value, 1, 16)) return true;
  *why = "not a whole number from 1 to 16";
  return false;
}

bool check_far_heap(const char* value, std::string* why) {
  if (number_in(value, 0, FAR_HEAP_MAX)) return true;
  *why = std::string("not a whole number of bytes from 0 to ") + std::to_string(FAR_HEAP_MAX);
  return false;
}

bool check_flag(const char* value, std::string* why) {
  if (one_of(value, {"1", "yes", "true", "on", "0", "no", "false", "off"})) return true;
  *why = "neither on nor off (on, off, yes, no, true, false, 1, 0)";
  return false;
}

bool check_adapter(const char* value, std::string* why) {
  if (one_of(value, {"vga", "ega", "cga", "hercules"})) return true;
  *why = "not an adapter: vga, ega, cga or hercules";
  return false;
}

bool check_mouse(const char* value, std::string* why) {
  if (one_of(value, {"driver", "none"})) return true;
  *why = "neither driver nor none";
  return false;
}

bool check_terminal_programs(const char* value, std::string* why) {
  if (one_of(value, {"auto", "always", "never"})) return true;
  *why = "not auto, always or never";
  return false;
}

bool check_aspect(const char* value, std::string* why) {
  if (one_of(value, {"4:3", "square"})) return true;
  *why = "not an aspect: 4:3 or square";
  return false;
}

bool check_hangul_layout(const char* value, std::string* why) {
  if (one_of(value, {"2", "3-390", "3-final", "3-noshift"})) return true;
  *why = "not a Hangul keyboard: 2, 3-390, 3-final or 3-noshift";
  return false;
}

bool check_host(const char* value, std::string* why) {
  if (one_of(value, {"window", "script"})) return true;
  *why = "not a host: window or script";
  return false;
}

bool check_full_path(const char* value, std::string* why) {
  if (value[0] == '/') return true;
  *why = "not a full path";
  return false;
}

bool check_device(const char* value, std::string* why) {
  if (value[0] == '/') return true;
  *why = "not the full path of a device, such as /dev/ttyS0";
  return false;
}

bool check_drive_map(const char* value, std::string* why);

// A drive letter for a CD: C: to Y:, Z: being DOSBox's own.
bool check_cd_drive(const char* value, std::string* why) {
  char letter = char(value[0] & ~0x20);
  bool colon = value[1] == ':' && value[2] == 0;
  if (letter >= 'C' && letter <= 'Y' && (value[1] == 0 || colon)) return true;
  *why = "not a drive letter from C to Y";
  return false;
}

// Digits only, from min to max of them.
bool digits_of(const char* value, size_t min, size_t max) {
  size_t length = std::strlen(value);
  if (length < min || length > max) return false;
  for (const char* at = value; *at != 0; at++)
    if (*at < '0' || *at > '9') return false;
  return true;
}

bool check_country_code(const char* value, std::string* why) {
  if (digits_of(value, 1, 3) && value[0] != '0') return true;
  *why = "not a country code: 1 to 3 digits, not starting with 0 (82)";
  return false;
}

bool check_international_prefix(const char* value, std::string* why) {
  if (digits_of(value, 1, 5)) return true;
  *why = "not an international access code: 1 to 5 digits (001)";
  return false;
}

// Characters a Hayes dial string takes: digits, the tone keys, the pause,
// the waits and the flash; at most max of them.
bool check_dial_characters(const char* value, size_t max, std::string* why) {
  size_t length = std::strlen(value);
  bool good = length <= max;
  for (const char* at = value; good && *at != 0; at++)
    good = (*at >= '0' && *at <= '9') || std::strchr("*#,;WwPpTt!@ABCDabcd", *at) != nullptr;
  if (good) return true;
  *why = "not dial characters (0-9 * # , ; W P T ! @ A-D), at most " + std::to_string(max);
  return false;
}

bool check_dial_prefix(const char* value, std::string* why) { return check_dial_characters(value, 8, why); }

bool check_dial_suffix(const char* value, std::string* why) { return check_dial_characters(value, 4, why); }

// "AT" and up to six letters: ATDT, ATDP, ATD, ATX3DT.
bool check_dial_command(const char* value, std::string* why) {
  size_t length = std::strlen(value);
  bool good =
      length >= 3 && length <= 8 && (value[0] == 'A' || value[0] == 'a') && (value[1] == 'T' || value[1] == 't');
  for (size_t i = 2; good && i < length; i++)
    good = std::isalnum(static_cast<unsigned char>(value[i])) != 0 || value[i] == '&';
  if (good) return true;
  *why = "not a dial command: AT and up to six letters or digits (ATDT, ATDP, ATD)";
  return false;
}

bool check_redial_tries(const char* value, std::string* why) {
  if (number_in(value, 0, 10)) return true;
  *why = "not a whole number from 0 to 10";
  return false;
}

bool check_redial_delay(const char* value, std::string* why) {
  if (number_in(value, 1, 3600)) return true;
  *why = "not a whole number of seconds from 1 to 3600";
  return false;
}

const std::vector<Setting> SETTINGS = {
    {"MIBO_DRIVES", nullptr, "LETTER=FOLDER;...", "the [drives] of the file, else C=$XDG_DATA_HOME/mibo/c;D=$HOME;Z=/",
     "the DOS drives and the host folders they are", check_drive_map},
    {"MIBO_HOST", nullptr, "window or script", "window", "the host the PC runs on", check_host},
    {"MIBO_SCRIPT", nullptr, "FILE", "none", "the script the script host runs", nullptr},
    {"MIBO_SCALE", "scale", "1 to 16", "the largest that fits the desktop",
     "the window's size, a multiple of 640 x 480", check_scale},
    {"MIBO_FULLSCREEN", "fullscreen", "on or off", "off", "whether the window opens full screen (Alt+Enter toggles)",
     check_flag},
    {"MIBO_ASPECT", "aspect", "4:3 or square", "4:3", "how an EGA screen's 350 lines are shown", check_aspect},
    {"MIBO_ADAPTER", "adapter", "vga, ega, cga or hercules", "vga", "the display adapter the PC has", check_adapter},
    {"MIBO_MOUSE", "mouse", "driver or none", "driver", "whether the PC has a mouse driver", check_mouse},
    {"MIBO_INITIAL_JUMP", "initial_jump", "on or off", "on",
     "whether a letter on the desktop selects the next item whose title begins with it", check_flag},
    {"MIBO_HANGUL_LAYOUT", "hangul_layout", "2, 3-390, 3-final or 3-noshift", "2",
     "the Hangul keyboard of every text field: two-set, or three-set 390, final or no-shift", check_hangul_layout},
    {"MIBO_HANJA_DICTIONARY", "hanja_dictionary", "a file", "/usr/share/libhangul/hanja/hanja.txt",
     "the Hanja dictionary the Hanja key looks syllables up in (libhangul-data's)", check_full_path},
    {"MIBO_FAR_HEAP", "far_heap", "0 to 1048576", "no limit", "how many bytes of far memory the programs may take",
     check_far_heap},
    {"MIBO_COM1", "com1", "a device such as /dev/ttyUSB0", "nothing attached",
     "the tty of serial port COM1 (the modem)", check_device},
    {"MIBO_COM2", "com2", "a device such as /dev/ttyUSB0", "nothing attached", "the tty of serial port COM2",
     check_device},
    {"MIBO_COM3", "com3", "a device such as /dev/ttyUSB0", "nothing attached", "the tty of serial port COM3",
     check_device},
    {"MIBO_COM4", "com4", "a device such as /dev/ttyUSB0", "nothing attached", "the tty of serial port COM4",
     check_device},
    {"MIBO_DOS_RUNNER", "dos_runner", "dosbox, or a program", "none: only host programs start",
     "dosbox: DOS programs and batch files run in DOSBox; a program: a DOS emulator to start DOS programs with",
     nullptr},
    {"MIBO_DOSBOX_PATH", "dosbox_path", "a file", "dosbox on PATH", "the DOSBox that dos_runner = dosbox starts",
     nullptr},
    {"MIBO_DOSBOX_CONF", "dosbox_conf", "a file", "none", "DOSBox settings for every DOS program (cycles, sound ...)",
     nullptr},
    {"MIBO_DOSBOX_CONF_PER_FOLDER", "dosbox_conf_per_folder", "on or off", "off",
     "also the dosbox.conf in a DOS program's working directory", check_flag},
    {"MIBO_CD_DRIVE", "cd_drive", "a letter from C to Y", "the first letter from D: the drive map leaves free",
     "the drive a game's CD image is in, in DOSBox", check_cd_drive},
    {"MIBO_TERMINAL", "terminal", "a command line", "x-terminal-emulator -e",
     "the terminal for text programs of a menu without one and for Terminal=true applications", nullptr},
    {"MIBO_TERMINAL_PROGRAMS", "terminal_programs", "auto, always or never", "auto",
     "what a menu with no terminal runs in the terminal: auto text programs, always all, never none",
     check_terminal_programs},
    {"MIBO_ICON_THEME", "icon_theme", "an icon theme's name", "hicolor alone",
     "the icon theme looked in before hicolor for imported applications", nullptr},
    {"MIBO_COUNTRY_CODE", "country_code", "1 to 3 digits", "82",
     "the dialer's country: a +CC number of it is dialed as a national number", check_country_code},
    {"MIBO_INTERNATIONAL_PREFIX", "international_prefix", "1 to 5 digits", "001",
     "what the dialer dials before the digits of a + number of another country", check_international_prefix},
    {"MIBO_DIAL_PREFIX", "dial_prefix", "dial characters, such as 9,", "none",
     "what the dialer dials before every number (an outside line)", check_dial_prefix},
    {"MIBO_DIAL_COMMAND", "dial_command", "ATDT, ATDP, ATD ...", "ATDT", "the modem's dial command",
     check_dial_command},
    {"MIBO_DIAL_SUFFIX", "dial_suffix", "dial characters, such as ;", "none",
     "what the dialer sends after the number (; for a voice call on a phone)", check_dial_suffix},
    {"MIBO_REDIAL_TRIES", "redial_tries", "0 to 10", "3",
     "how often the dialer dials again after a busy line or no answer", check_redial_tries},
    {"MIBO_REDIAL_DELAY", "redial_delay", "1 to 3600", "30", "the seconds the dialer waits before dialing again",
     check_redial_delay},
};

std::string echo(std::string_view text) { return shown_in_message(text); }

// "text", as a message shows a name. Built by appending, which GCC 12 does
// not take for an overlapping copy as it takes "\"" + text.
std::string quoted(std::string_view text) {
  std::string shown = "\"";
  shown += echo(text);
  shown += '"';
  return shown;
}

const char* environment_value(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != 0 ? value : nullptr;
}

// $VARIABLE when it is a full path, otherwise the home folder's fallback;
// "" when there is no home folder either.
std::string xdg_folder(const char* variable, const char* below_home) {
  const char* value = environment_value(variable);
  if (value != nullptr && value[0] == '/') return value;
  // A relative HOME would put the folders under whatever folder a program
  // happens to be started in: there is then no home folder.
  const char* home = environment_value("HOME");
  return home != nullptr && home[0] == '/' ? home + std::string(below_home) : std::string();
}

const Setting* setting_named(const char* variable) {
  for (const Setting& setting : SETTINGS)
    if (std::strcmp(setting.variable, variable) == 0) return &setting;
  return nullptr;
}

bool host_file_exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool is_folder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Splits "C=/a;D=/b" into entries. Empty entries are skipped; false at the
// first entry that is not LETTER=FOLDER, with *why set.
bool split_drive_map(const char* text, std::vector<DriveEntry>* entries, std::string* why) {
  bool good = true;
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = rest.find(';');
    std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (entry.empty()) continue;
    char letter = entry[0] >= 'a' && entry[0] <= 'z' ? char(entry[0] - 'a' + 'A') : entry[0];
    if (entry.size() < 3 || entry[1] != '=' || letter < 'A' || letter > 'Z') {
      if (good && why != nullptr) *why = quoted(entry) + " is not LETTER=FOLDER";
      good = false;
      continue;
    }
    entries->push_back({letter, std::string(entry.substr(2))});
  }
  return good;
}

// The good entries of a drive map.
std::vector<DriveEntry> drive_map_of(const std::string& text) {
  std::vector<DriveEntry> entries;
  split_drive_map(text.c_str(), &entries, nullptr);
  return entries;
}

bool check_drive_map(const char* value, std::string* why) {
  std::vector<DriveEntry> entries;
  if (!split_drive_map(value, &entries, why)) return false;
  for (const DriveEntry& entry : entries) {
    if (!is_folder(entry.folder)) {
      *why = std::string("drive ") + entry.letter + ": " + echo(entry.folder) + " is not a folder";
      return false;
    }
  }
  return true;
}

// ---- the file ----

// What the file gave: the first problem, its line, and the values to set.
struct FileReading {
  FILE* file = nullptr;
  int line = 0;                                             // the line inih is at: the reader counts them
  int error_line = 0;                                       // the first line found wrong here, 0 for none
  std::string error;                                        // what is wrong with it
  std::vector<std::pair<const char*, std::string>> values;  // variable, value
  bool drives_given = false;                                // a line under [drives]: the map below is in force
  std::vector<DriveEntry> drives;                           // the defaults with the lines of [drives] applied
};

void note_error(FileReading* reading, const std::string& error) {
  if (reading->error_line != 0) return;
  reading->error_line = reading->line;
  reading->error = error;
}

// inih's line reader: one whole line each call, so that the count of calls
// is the number of the line the handler sees.
char* read_line(char* buffer, int size, void* stream) {
  FileReading* reading = static_cast<FileReading*>(stream);
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t length = getline(&line, &capacity, reading->file);
  if (length < 0) {
    std::free(line);
    return nullptr;
  }
  reading->line++;
  if (std::strlen(line) != size_t(length)) {
    note_error(reading, "a NUL byte in the line");
    line[0] = 0;
  } else if (length >= size - 1) {
    note_error(reading, std::string("longer than ") + std::to_string(CONFIG_LINE_MAX) + " characters");
    line[0] = 0;
  }
  std::snprintf(buffer, size_t(size), "%s", line);
  std::free(line);
  return buffer;
}

// A value without the double quotes around it, if any.
std::string unquoted(const char* value) {
  size_t length = std::strlen(value);
  if (length >= 2 && value[0] == '"' && value[length - 1] == '"') return std::string(value + 1, length - 2);
  return value;
}

// A line of [drives] changes the default map: LETTER = FOLDER adds the drive
// or gives the letter that folder, LETTER = (nothing) removes the drive.
void take_drive(FileReading* reading, const char* name, const std::string& value) {
  bool letter = std::strlen(name) == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (!letter) return note_error(reading, quoted(name) + " is not a drive letter (A to Z)");
  if (!reading->drives_given) {
    reading->drives = drive_map_of(default_drive_map());
    reading->drives_given = true;
  }
  char upper = name[0] >= 'a' ? char(name[0] - 'a' + 'A') : name[0];
  if (value.empty()) {
    std::erase_if(reading->drives, [upper](const DriveEntry& entry) { return entry.letter == upper; });
    return;
  }
  std::string folder = value;
  if (folder == "~" || folder.rfind("~/", 0) == 0) {
    const char* home = environment_value("HOME");
    folder = std::string(home != nullptr ? home : "") + folder.substr(1);
  }
  std::string said = std::string(name) + " = " + echo(value);
  if (folder.empty() || folder[0] != '/') return note_error(reading, said + ": not a full path (/... or ~/...)");
  if (folder.find(';') != std::string::npos) return note_error(reading, said + ": a folder name with ';'");
  if (!is_folder(folder))
    return note_error(reading, said + (host_file_exists(folder) ? ": not a folder" : ": no such folder"));
  for (DriveEntry& entry : reading->drives) {
    if (entry.letter != upper) continue;
    entry.folder = folder;
    return;
  }
  reading->drives.push_back({upper, folder});
}

void take_setting(FileReading* reading, const char* name, const std::string& value) {
  for (const Setting& setting : SETTINGS) {
    if (setting.key == nullptr || !same_text_ignoring_case(name, setting.key)) continue;
    if (value.empty()) return;  // written out without a value: unset
    std::string why;
    if (setting.check != nullptr && !setting.check(value.c_str(), &why))
      return note_error(reading, std::string(setting.key) + " = " + echo(value) + ": " + why);
    std::erase_if(reading->values, [&](const auto& taken) { return taken.first == setting.variable; });
    reading->values.emplace_back(setting.variable, value);  // a later line wins
    return;
  }
  note_error(reading, quoted(name) + " is not a setting of [mibo]");
}

int take_line(void* user, const char* section, const char* name, const char* value) {
  FileReading* reading = static_cast<FileReading*>(user);
  if (same_text_ignoring_case(section, "drives")) {
    take_drive(reading, name, unquoted(value));
  } else if (same_text_ignoring_case(section, "mibo")) {
    take_setting(reading, name, unquoted(value));
  } else if (section[0] == 0) {
    note_error(reading, quoted(name) + " before any [drives] or [mibo]");
  } else {
    note_error(reading, std::string("[") + echo(section) + "] is not a section (drives or mibo)");
  }
  return 1;
}

// Reads the file at path into reading; false with a message printed when the
// file cannot be read or a line is wrong. A missing file reads as empty.
bool read_file(const std::string& path, FileReading* reading) {
  if (path.empty()) return true;  // no home folder: no file
  struct stat info;
  int found = stat(path.c_str(), &info);
  if (found != 0 && errno == ENOENT) return true;
  if (found != 0) {  // a path over the system's limit, a link loop, a folder without access
    std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    std::fprintf(stderr, "%s: not a file that can be read\n", path.c_str());
    return false;
  }
  reading->file = std::fopen(path.c_str(), "r");
  if (reading->file == nullptr) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  ini_max_line = CONFIG_LINE_MAX + 3;
  ini_allow_multiline = false;
  int parse_error = ini_parse_stream(read_line, reading, take_line, reading);
  std::fclose(reading->file);
  reading->file = nullptr;
  // inih finds the lines that are no KEY = VALUE nor [SECTION] itself.
  if (parse_error > 0 && (reading->error_line == 0 || parse_error < reading->error_line)) {
    reading->error_line = parse_error;
    reading->error = "neither KEY = VALUE nor [SECTION]";
  }
  if (reading->error_line == 0) return true;
  std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), reading->error_line, reading->error.c_str());
  return false;
}

bool check_environment(const char* program_name) {
  for (const Setting& setting : SETTINGS) {
    const char* value = environment_value(setting.variable);
    std::string why;
    if (value == nullptr || setting.check == nullptr || setting.check(value, &why)) continue;
    std::fprintf(stderr, "%s: %s=%s: %s\n", program_name, setting.variable, echo(value).c_str(), why.c_str());
    return false;
  }
  return true;
}

int load(const char* program_name) {
  FileReading reading;
  if (!read_file(config_path(), &reading)) return EXIT_CONFIG;
  if (!check_environment(program_name)) return EXIT_CONFIG;
  for (const auto& [variable, value] : reading.values)
    if (environment_value(variable) == nullptr) setenv(variable, value.c_str(), 1);
  if (reading.drives_given && environment_value("MIBO_DRIVES") == nullptr) {
    // A map of no drive at all is ";", as an empty MIBO_DRIVES counts as unset.
    std::string map;
    for (const DriveEntry& entry : reading.drives) map += std::string(1, entry.letter) + "=" + entry.folder + ";";
    setenv("MIBO_DRIVES", map.empty() ? ";" : map.c_str(), 1);
  }
  return 0;
}

// ---- the file written on the first start ----

std::string default_config_text() {
  std::string text =
      "# mibo.conf: the settings of mibo. Every setting is written out here,\n"
      "# commented; take away the \"# \" in front of a line to set it. A MIBO_*\n"
      "# variable of the environment overrides the line of the same name (scale\n"
      "# is MIBO_SCALE), and MIBO_DRIVES replaces the whole of [drives].\n"
      "\n"
      "[drives]\n"
      "# The DOS drives are these unless a line here changes them: LETTER =\n"
      "# FOLDER adds a drive or gives a letter another folder (a full path or\n"
      "# one below ~/, which must be there), and LETTER = with nothing after\n"
      "# it removes the drive. Drive C: must stay: c:\\mibo holds the menu.\n";
  for (const DriveEntry& entry : drive_map_of(default_drive_map()))
    text += std::string("# ") + entry.letter + " = " + entry.folder + "\n";
  text += "\n[mibo]\n# Each key is the lower-case name of its MIBO_* variable.\n";
  for (const Setting& setting : SETTINGS) {
    if (setting.key == nullptr) continue;
    text += std::string("\n# ") + setting.key + ": " + setting.description + ".\n";
    text += std::string("#   ") + setting.values + "; unset: " + setting.fallback + ".\n";
    text += std::string("# ") + setting.key + " =\n";
  }
  return text;
}

// Makes the folders leading to path (0700, as for a user's own settings).
// false with errno set when one is missing and cannot be made, so that the
// message says why (a read-only home) rather than the later "no such file".
bool make_parent_folders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && !(errno == EEXIST && is_folder(folder))) return false;
  }
  return true;
}

}  // namespace

const std::vector<Setting>& settings_table() { return SETTINGS; }

std::string shown_in_message(std::string_view text) {
  std::string shown(text.substr(0, ECHO_MAX));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text.size() <= ECHO_MAX ? shown : shown + "...";
}

std::string config_path() {
  const char* named = environment_value("MIBO_CONFIG");
  if (named != nullptr) return named;
  std::string folder = xdg_folder("XDG_CONFIG_HOME", "/.config");
  return folder.empty() ? std::string() : folder + "/mibo/mibo.conf";
}

std::string user_pc_folder() {
  std::string folder = xdg_folder("XDG_DATA_HOME", "/.local/share");
  return folder.empty() ? std::string() : folder + "/mibo";
}

std::string user_state_folder() {
  std::string folder = xdg_folder("XDG_STATE_HOME", "/.local/state");
  return folder.empty() ? std::string() : folder + "/mibo";
}

int config_load(const char* program_name) {
  error_log_start();  // a bad setting's line is kept in the log too
  if (!config.loaded) {
    config.result = load(program_name);
    config.loaded = true;
  }
  return config.result;
}

void config_reset() { config = ConfigState(); }

const char* setting_text(const char* variable) {
  const char* value = environment_value(variable);
  const Setting* setting = setting_named(variable);
  std::string why;
  if (value == nullptr || (setting != nullptr && setting->check != nullptr && !setting->check(value, &why)))
    return nullptr;
  return value;
}

bool whole_number_in(const char* text, long low, long high, long* number) {
  long value = 0;
  if (!whole_number(text, &value) || value < low || value > high) return false;
  *number = value;
  return true;
}

bool setting_number(const char* variable, long* number) {
  const char* value = setting_text(variable);
  return value != nullptr && whole_number(value, number);
}

bool setting_flag(const char* variable, bool fallback) {
  const char* value = setting_text(variable);
  if (value == nullptr) return fallback;
  return one_of(value, {"1", "yes", "true", "on"});
}

std::string default_drive_map() {
  std::string map;
  std::string pc_folder = user_pc_folder();
  if (!pc_folder.empty()) map += "C=" + pc_folder + "/c;";
  const char* home = environment_value("HOME");
  if (home != nullptr && home[0] == '/') map += std::string("D=") + home + ";";
  return map + "Z=/";
}

int config_write_default(const char* path) {
  if (path == nullptr || path[0] != '/') {  // no home folder to put it in
    errno = EINVAL;
    return -1;
  }
  struct stat info;
  if (lstat(path, &info) == 0) return 1;
  if (!make_parent_folders(path)) return -1;
  // Written beside it first, then linked into place, which fails rather than
  // replace a file that appeared meanwhile.
  std::string temporary = std::string(path) + ".new-XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return -1;
  std::string text = default_config_text();
  bool written = write(fd, text.data(), text.size()) == ssize_t(text.size()) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  int saved = errno;
  int linked = written ? link(temporary.c_str(), path) : -1;
  if (linked != 0 && written) saved = errno;
  unlink(temporary.c_str());
  errno = saved;
  if (linked == 0) return 0;
  return errno == EEXIST ? 1 : -1;
}

std::vector<DriveEntry> drive_map() {
  const char* map = environment_value("MIBO_DRIVES");
  return drive_map_of(map != nullptr ? map : default_drive_map());
}
