// --help, --version and the usage errors of every program, the settings
// part of the help written from the table of settings. No state.
#include "settings/program_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "settings/config.h"

#ifndef MIBO_VERSION
#error "MIBO_VERSION is set by the build from the project's version"
#endif

namespace {

// The name the user typed: the installed name ("mibo-setup", "mibo-path")
// when the program was started under one, so that the help and the messages
// name a command that is there; the program's own name otherwise.
const char* called(const char* name) {
  // glibc keeps here the part of argv[0] after its last slash, so /usr/bin/mibo-setup gives
  // "mibo-setup" and matches, while "mibomain" lacks the hyphen and falls back to name.
  const char* typed = program_invocation_short_name;
  return std::strncmp(typed, "mibo-", 5) == 0 ? typed : name;
}

void print_settings() {
  std::printf(
      "\nSettings (variables of the environment, or KEY = VALUE in [mibo] of the\n"
      "configuration file; the environment wins):\n");
  for (const Setting& setting : settings_table()) {
    std::string name = setting.variable;
    // A setting without a key can only come from the environment, so its name stands without
    // parentheses.
    if (setting.key != nullptr) name += std::string(" (") + setting.key + ")";
    // The second line starts with an empty string padded to 28 columns, which puts the values
    // under the description; a longer name is not cut but pushes its description right.
    std::printf("  %-28s %s\n  %-28s   %s; unset: %s\n", name.c_str(), setting.description, "", setting.values,
                setting.fallback);
  }
  std::printf("  %-28s %s\n", "MIBO_CONFIG", "the configuration file to read instead of the one below");
}

// The texts in help are printed as they are, so about, options, files and statuses must bring
// their own line feeds, or the next heading loses its blank line.
void print_help(const ProgramHelp& help) {
  const char* name = called(help.name);
  std::printf("Usage: %s%s%s\n%s", name, help.usage[0] != 0 ? " " : "", help.usage, help.about);
  std::printf("\nOptions:\n%s", help.options != nullptr ? help.options : "");
  std::printf("  --help       this text\n  --version    the version of %s\n", name);
  if (help.on_the_pc) print_settings();
  std::printf("\nFiles:\n%s", help.files);
  if (help.on_the_pc) {
    std::printf(
        "  %s\n      the configuration file: [drives] with LETTER = FOLDER, [mibo] with\n"
        "      the settings above\n",
        config_path().empty() ? "$XDG_CONFIG_HOME/mibo/mibo.conf" : config_path().c_str());
  }
  std::printf("\nExit status:\n%s", help.statuses);
  std::printf("  64  an unknown option or a wrong argument\n");
  if (help.on_the_pc) std::printf("  78  a bad line in the configuration file or a bad setting\n");
}

}  // namespace

const char* package_version() { return MIBO_VERSION; }

// The match is exact: "--help=x" gives -1 and is left to the caller, usually for refuse_argument.
int answer_help_or_version(const char* arg, const ProgramHelp& help) {
  if (std::strcmp(arg, "--help") == 0) {
    print_help(help);
  } else if (std::strcmp(arg, "--version") == 0) {
    std::printf("%s (mibo) %s\n", called(help.name), MIBO_VERSION);
  } else {
    return -1;
  }
  std::fflush(stdout);
  return 0;
}

bool option_number(const char* name, const char* option, const char* text, long low, long high, long* number) {
  if (whole_number_in(text, low, high, number)) return true;
  std::string what = std::string(option) + " " + shown_in_message(text) + ": not a whole number from " +
                     std::to_string(low) + " to " + std::to_string(high);
  // The EXIT_USAGE returned here is dropped; a caller that gets false has to end with that status
  // itself.
  usage_error(name, what.c_str());
  return false;
}

int usage_error(const char* own_name, const char* what) {
  const char* name = called(own_name);
  std::fprintf(stderr, "%s: %s; %s --help shows the usage\n", name, what, name);
  return EXIT_USAGE;
}

int refuse_argument(const char* name, const char* arg) {
  // A lone "-" counts as an option, an empty argument as unexpected.
  std::string what = (arg[0] == '-' ? "unknown option " : "unexpected argument ") + shown_in_message(arg);
  return usage_error(name, what.c_str());
}
