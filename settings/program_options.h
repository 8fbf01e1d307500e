// The options every program of the package answers: --help (usage, options,
// settings, files and exit statuses) and --version, both ending with status
// 0, and a one-line message with status 64 for anything else it does not know.
// A program started under an installed name ("mibo-setup" for "setup") is
// called by that name in all of them. No state.
#pragma once
#include "settings/config.h"

struct ProgramHelp {
  const char* name;      // as the user types it: "mibomain"
  const char* usage;     // the usage line after the name: "[DIRECTORY]"
  const char* about;     // what it does: lines, each ending in a line feed
  const char* options;   // its own options beside --help and --version, or nullptr
  const char* files;     // the files it reads and writes
  const char* statuses;  // its exit statuses
  bool on_the_pc;        // runs on the PC: the settings and mibo.conf apply to it
};

// The version of the package, "1.0.0".
const char* package_version();

// -1 when arg is neither --help nor --version; otherwise the answer is
// written to standard output and the result is the status to end with (0).
int answer_help_or_version(const char* arg, const ProgramHelp& help);
// "NAME: unknown option ARG; NAME --help shows the usage" on standard error
// ("unexpected argument" for one without a '-'; ARG cut to 40 characters);
// returns EXIT_USAGE.
int refuse_argument(const char* name, const char* arg);
// The number of an option's argument: true when text is a whole number from
// low to high; otherwise a usage error is said (naming option) and false.
bool option_number(const char* name, const char* option, const char* text, long low, long high, long* number);
// For a program's own usage errors: "NAME: what; NAME --help shows the
// usage" on standard error; returns EXIT_USAGE.
int usage_error(const char* name, const char* what);
