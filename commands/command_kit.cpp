// The menu folder, the lock, text files and messages of the two commands.
#include "commands/command_kit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/data_files.h"
#include "formats/menu_image.h"
#include "settings/config.h"
#include "platform/dos.h"
#include "settings/program_options.h"
#include "platform/file_lock.h"
#include "platform/file_set.h"
#include "platform/host_file.h"

// Parses a command line into a folder, a command and its arguments, then finds the menu folder,
// locks it, and reads or replaces files in whole. Failures are printed to standard error under
// command_name, and the caller gets a status or false back, so it has no need to print them again.
// command_name is read at each message, so a different name has to be set before the first call.
const char* command_name = "mibo";

int complain(const std::string& what) {
  // What the message echoes came from outside: shown escaped, and a huge one shortened.
  fprintf(stderr, "%s: %s\n", command_name, printable_text(cut_message(what)).c_str());
  return STATUS_PROBLEM;
}

int usage(const std::string& what) {
  fprintf(stderr, "%s: %s (%s --help)\n", command_name, what.c_str(), command_name);
  return STATUS_USAGE;
}

// Returns -1 when the caller should go on with the filled line; any other value is the status to
// exit with.
int read_command_line(int argc, char** argv, const char* help, const std::vector<std::string>& commands,
                      CommandLine* line) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // This pass comes before any option is checked, so --help wins wherever it stands, even after an
  // unknown option or among a command's own arguments.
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
  // Options count only before the command: in "--menu-dir X cmd --foo", at ends at 2 and --foo
  // goes to rest unchecked. A repeated --menu-dir keeps the last folder.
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

int complain_all(const std::string& file, const ProblemList& problems) {
  // A file that is no text at all (a picture given by mistake) would give a
  // message for each of its lines: the list keeps the first ones.
  for (const std::string& problem : problems) complain(file + ":" + problem);
  if (problems.size() > problems.shown.size())
    complain(file + ": " + std::to_string(problems.size() - problems.shown.size()) + " more problems");
  return STATUS_PROBLEM;
}

std::string cut_message(const std::string& message) {
  if (message.size() <= PROBLEM_MAX_BYTES) return message;
  const std::string gap = "…";
  size_t tail = PROBLEM_MAX_BYTES / 3, head = PROBLEM_MAX_BYTES - tail - gap.size();
  // Cuts fall before a UTF-8 lead byte, never inside a character.
  auto continuation = [&](size_t at) { return (uint8_t(message[at]) & 0xC0) == 0x80; };
  while (head > 0 && continuation(head)) head--;
  size_t from = message.size() - tail;
  while (from < message.size() && continuation(from)) from++;
  return message.substr(0, head) + gap + message.substr(from);
}

std::string printable_text(const std::string& utf8, bool lines) {
  std::string out;
  char escape[8];
  for (size_t i = 0; i < utf8.size();) {
    uint8_t c = uint8_t(utf8[i]);
    size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool whole = length > 0 && i + length <= utf8.size();
    for (size_t k = 1; whole && k < length; k++) whole = (uint8_t(utf8[i + k]) & 0xC0) == 0x80;
    // C0 controls, DEL and the C1 controls (U+0080-U+009F) would steer a
    // terminal; a byte of no UTF-8 character could start such a sequence.
    bool control = length == 1 ? c < 0x20 || c == 0x7F : whole && c == 0xC2 && uint8_t(utf8[i + 1]) < 0xA0;
    // Lines and tabs of a text, and the CR of its CR LF, are the text's own.
    if (lines && (c == '\n' || c == '\t' || (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n'))) control = false;
    if (!whole || control) {
      snprintf(escape, sizeof escape, "\\x{%02X}", c);
      out += escape;
      i++;
      continue;
    }
    out.append(utf8, i, length);
    i += length;
  }
  return out;
}

std::string menu_folder(const std::string& folder) {
  dos_init();  // the drive map of the configuration, or the user's own PC
  if (!folder.empty()) return folder;
  std::string host;
  if (dos_host_path("C:\\mibo", &host)) return host;
  std::string pc = user_pc_folder();
  if (pc.empty()) {
    complain(
        "no home folder (HOME is unset or no full path) and no XDG_DATA_HOME to find the menu in; "
        "give --menu-dir FOLDER");
    return "";
  }
  return pc + "/c/mibo";
}

bool menu_folder_exists(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    errno = ENOTDIR;
  }
  if (errno == ENOENT || errno == ENOTDIR)
    complain(folder + ": no such menu folder (install mibo first, or give --menu-dir)");
  else
    complain(folder + ": " + strerror(errno));  // a path over the system's limit, a link loop
  return false;
}

bool lock_menu_folder(const std::string& folder, bool for_writing, int* descriptor) {
  // How long a command waits for another one to finish its edit: far longer
  // than any edit takes, short enough for a user at the terminal.
  constexpr long WAIT_MS = 10000;
  constexpr long LONGEST_PAUSE_MS = 20;
  std::string lock = folder + "/" + MENU_LOCK_NAME;
  FileLock got = take_file_lock(lock.c_str(), descriptor);
  long waited_ms = 0;
  for (long pause_ms = 1; got == FileLock::held_elsewhere && waited_ms < WAIT_MS;
       pause_ms = std::min(pause_ms * 2, LONGEST_PAUSE_MS)) {
    struct timespec pause = {0, pause_ms * 1000000};
    nanosleep(&pause, nullptr);
    waited_ms += pause_ms;
    got = take_file_lock(lock.c_str(), descriptor);
  }
  switch (got) {
    case FileLock::taken:
      break;
    case FileLock::held_by_menu:
      if (!for_writing) return true;
      complain("a Menu program is running on " + folder +
               "; it writes its files back when it ends, so nothing was changed. Quit the menu and try again.");
      return false;
    case FileLock::held_elsewhere:
      complain("the files in " + folder + " are busy: another mibo-menu or mibo-phone has been changing them for " +
               std::to_string(WAIT_MS / 1000) + " seconds; nothing was changed. Try again.");
      return false;
    case FileLock::failed:
      complain(lock + ": cannot be opened to keep the Menu program out while writing");
      return false;
  }
  std::string failed;
  if (host_finish_file_set(folder + "/" + FILE_SET_JOURNAL_NAME, folder_data_files(), &failed) != 0) {
    complain(failed + ": " + dos_error_text(errno) +
             "; the last edit of the menu's files cannot be finished, so nothing was done");
    return false;
  }
  return true;
}

bool read_text_file(const std::string& file, long max_bytes, const char* what, std::string* text) {
  text->clear();
  if (file == "-") {
    // Standard input: read as far as one byte past the limit.
    char block[65536];
    size_t got = 0;
    while ((got = fread(block, 1, sizeof block, stdin)) > 0 && text->size() <= size_t(max_bytes))
      text->append(block, got);
    if (ferror(stdin) != 0) return complain("standard input cannot be read") == 0;
    if (text->size() <= size_t(max_bytes)) return true;
    errno = EFBIG;
  } else if (host_read_text(file, text, max_bytes) == 0) {
    return true;
  }
  int error = errno;
  text->clear();
  std::string name = file == "-" ? "standard input" : file;
  if (error == EFBIG)
    complain(name + ": over the " + byte_count_text(max_bytes) + " " + what + " may have");
  else
    complain(name + ": " + (error == ENOENT ? "no such file" : dos_error_text(error)));
  return false;
}

std::string byte_count_text(long bytes) {
  if (bytes >= (1L << 20) && bytes % (1L << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::string data_file_problem(const std::string& host_file, int error) {
  size_t slash = host_file.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host_file.substr(0, slash);
  std::string name = slash == std::string::npos ? host_file : host_file.substr(slash + 1);
  // The Menu program's own words for a data file it cannot start with.
  return "cannot open " + name + " in " + folder + ": " + dos_error_text(error);
}

bool write_text_output(const std::string& file, const std::string& text) {
  if (file.empty() || file == "-") {
    // To a terminal the text is shown, not kept: a control byte of a damaged
    // file would steer the terminal. A file or a pipe gets every byte.
    std::string shown = isatty(STDOUT_FILENO) ? printable_text(text, true) : text;
    bool ok = fwrite(shown.data(), 1, shown.size(), stdout) == shown.size() && fflush(stdout) == 0;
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

bool replace_host_files(const std::string& folder, const std::vector<FilePart>& parts) {
  std::vector<FileSetPart> set;
  for (const FilePart& part : parts) set.push_back({part.file, part.bytes, part.size});
  std::string failed;
  switch (host_replace_file_set(folder + "/" + FILE_SET_JOURNAL_NAME, set, &failed)) {
    case FileSetResult::done:
      return true;
    case FileSetResult::nothing_done:
      complain(failed + ": " + dos_error_text(errno) + "; nothing was changed");
      return false;
    case FileSetResult::unfinished:
      complain(failed + ": " + dos_error_text(errno) +
               "; the edit is finished when mibo-menu, mibo-phone or the Menu program next starts on " + folder);
      return false;
  }
  return false;
}

int status_after_output(int status) {
  if (fflush(stdout) == 0 && ferror(stdout) == 0) return status;
  complain(std::string("standard output cannot be written: ") + dos_error_text(errno));
  return status == STATUS_OK ? STATUS_PROBLEM : status;
}

std::string extension_of(const std::string& file) {
  size_t dot = file.rfind('.');
  size_t slash = file.rfind('/');
  // A dot before the last slash belongs to a folder name: "a.b/menu" gives "", while
  // "a.b/menu.TXT" gives "txt".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = file.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}
