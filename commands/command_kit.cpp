// The menu folder, the lock, text files and messages of the two commands.
#include "commands/command_kit.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "formats/menu_image.h"
#include "settings/config.h"
#include "platform/dos.h"
#include "settings/program_options.h"
#include "platform/file_lock.h"

const char* command_name = "mibo";

int complain(const std::string& what) {
  fprintf(stderr, "%s: %s\n", command_name, what.c_str());
  return STATUS_PROBLEM;
}

int usage(const std::string& what) {
  fprintf(stderr, "%s: %s (%s --help)\n", command_name, what.c_str(), command_name);
  return STATUS_USAGE;
}

int read_command_line(int argc, char** argv, const char* help, const std::vector<std::string>& commands,
                      CommandLine* line) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& arg : args) {
    if (arg == "--help") {
      fputs(help, stdout);
      return STATUS_OK;
    }
    if (arg == "--version") {
      printf("%s %s\n", command_name, package_version());
      return STATUS_OK;
    }
  }
  size_t at = 0;
  while (at < args.size() && args[at].rfind("--", 0) == 0) {
    if (args[at] != "--menu-dir") return usage("unknown option " + args[at]);
    if (at + 1 == args.size()) return usage("--menu-dir needs a FOLDER");
    line->folder = args[at + 1];
    at += 2;
  }
  if (at == args.size()) return usage("no command");
  line->command = args[at];
  line->rest.assign(args.begin() + long(at) + 1, args.end());
  bool known = false;
  for (const std::string& command : commands) known = known || command == line->command;
  if (!known) return usage("unknown command " + line->command);
  // The settings of mibo.conf and the environment, checked: a bad one stops here.
  int status = config_load(command_name);
  return status == 0 ? -1 : status;
}

int complain_all(const std::string& file, const std::vector<std::string>& problems) {
  // A file that is no text at all (a picture given by mistake) would give a
  // message for each of its lines.
  constexpr size_t SHOWN = 20;
  for (size_t i = 0; i < problems.size() && i < SHOWN; i++) complain(file + ":" + problems[i]);
  if (problems.size() > SHOWN) complain(file + ": " + std::to_string(problems.size() - SHOWN) + " more problems");
  return STATUS_PROBLEM;
}

std::string menu_folder(const std::string& folder) {
  dos_init();  // the drive map of the configuration, or the user's own PC
  if (!folder.empty()) return folder;
  std::string host;
  if (dos_host_path("C:\\mibo", &host)) return host;
  return user_pc_folder() + "/c/mibo";
}

bool lock_for_writing(const std::string& folder, int* descriptor) {
  std::string lock = folder + "/" + MENU_LOCK_NAME;
  switch (take_file_lock(lock.c_str(), descriptor)) {
    case FileLock::taken:
      return true;
    case FileLock::held_elsewhere:
      complain("a Menu program is running on " + folder +
               "; it writes its files back when it ends, so nothing was changed. Quit the menu and try again.");
      return false;
    case FileLock::failed:
      complain(lock + ": cannot be opened to keep the Menu program out while writing");
      return false;
  }
  return false;
}

bool read_text_file(const std::string& file, std::string* text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    complain(file + ": cannot be read");
    return false;
  }
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool write_text_output(const std::string& file, const std::string& text) {
  if (file.empty() || file == "-") {
    bool ok = fwrite(text.data(), 1, text.size(), stdout) == text.size() && fflush(stdout) == 0;
    if (!ok) complain("standard output cannot be written");
    return ok;
  }
  return replace_host_file(file, text.data(), text.size());
}

bool replace_host_file(const std::string& file, const void* bytes, size_t size) {
  if (host_replace_file(file, bytes, size) == 0) return true;
  complain(file + ": " + dos_error_text(errno) + "; it was left as it was");
  return false;
}

std::string extension_of(const std::string& file) {
  size_t dot = file.rfind('.');
  size_t slash = file.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = file.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}
