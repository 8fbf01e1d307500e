// The settings: the MIBO_* variables and the configuration file
// mibo.conf ([drives] and [mibo]), read and checked in one place at start-up.
// Each [mibo] key is the lower-case name of its MIBO_* variable without the
// prefix; the environment overrides the file. After config_load the file's
// values stand in the environment as MIBO_* wherever it had none, so every
// reader of a setting, and every program started from here, sees one set.
// Owns the table of settings and the loaded file's state (ConfigState).
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Exit statuses of a program that cannot start (sysexits.h). They collide
// with neither the Menu program's statuses (0, 1-20, 119) nor the Installer's.
constexpr int EXIT_USAGE = 64;        // an unknown option or a wrong argument
constexpr int EXIT_UNAVAILABLE = 69;  // no window can be opened (no display)
constexpr int EXIT_CONFIG = 78;       // a bad line in mibo.conf or a bad setting

// One setting. To add one, add a row to the table in config.cpp.
struct Setting {
  const char* variable;     // "MIBO_SCALE"
  const char* key;          // "scale" in [mibo]; nullptr: environment only
  const char* values;       // what it takes, for the help texts: "1 to 16"
  const char* fallback;     // what holds when it is unset
  const char* description;  // one line, for --help and the written file
  // true when value (never empty) is good; otherwise false with *why set to
  // what is wrong with it, said without the setting's name.
  bool (*check)(const char* value, std::string* why);
};
// Every setting, in the order the help texts and the written file give them.
const std::vector<Setting>& settings_table();

// A value or an argument as a message of one line shows it: at most 40
// characters (and "..."), control characters as '?'.
std::string shown_in_message(std::string_view text);

// The configuration file: MIBO_CONFIG when set, otherwise
// $XDG_CONFIG_HOME/mibo/mibo.conf, or ~/.config/mibo/mibo.conf without it.
std::string config_path();
// The folder of the user's own PC: $XDG_DATA_HOME/mibo, or ~/.local/share/mibo.
std::string user_pc_folder();
// The folder of mibo's records (the call log): $XDG_STATE_HOME/mibo, or
// ~/.local/state/mibo; "" without a home folder.
std::string user_state_folder();

// Reads the configuration file (a missing one counts as empty) and checks it
// and every MIBO_* setting of the environment. A bad line gives
// "FILE:LINE: what is wrong", a bad variable "PROGRAM: MIBO_X=VALUE: what is
// wrong", on standard error; the result is then EXIT_CONFIG and nothing may
// start. 0 when all is good; the file's values are then in the environment.
// Runs once; later calls give the first call's result.
int config_load(const char* program_name);
// Forgets the loaded state, so that config_load reads again (tests).
void config_reset();

// Writes a configuration file at path with every setting written out and
// commented, making its folders. Never replaces a file that is there: 0 when
// written, 1 when path existed already (left as it was), -1 with errno set
// when it could not be written (nothing is left half written).
int config_write_default(const char* path);

// A setting's value from the environment: nullptr when unset, empty or not
// good (a program that skipped config_load sees no bad value either).
const char* setting_text(const char* variable);
// A whole-number setting: true with *number set when it is set and good.
bool setting_number(const char* variable, long* number);
// A whole decimal number from low to high, nothing before or after it (no
// sign, no blank): true with *number set.
bool whole_number_in(const char* text, long low, long high, long* number);
// A yes/no setting: true for 1, yes, true, on; fallback when unset or not good.
bool setting_flag(const char* variable, bool fallback);

// One entry of a drive map: a drive letter (upper case) and its host folder
// as written (relative folders are taken from the working folder).
struct DriveEntry {
  char letter;
  std::string folder;
};
// The drive map in force: MIBO_DRIVES ("C=/a;D=/b", a later entry for a letter
// winning), or the [drives] of the file, or the default of the user's own PC:
// C: = user_pc_folder()/c, D: = the home folder, Z: = the host's root.
// Entries that are not LETTER=FOLDER are left out.
std::vector<DriveEntry> drive_map();
// The default map as MIBO_DRIVES would give it.
std::string default_drive_map();
