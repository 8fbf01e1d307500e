// What the crash tests share: the writing system calls that strace's fault
// injection kills or fails, the command line that runs a program under it,
// the writing calls of its log, the next start of a command on a folder, and
// the phone book the runs start with. No state.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/phone_records.h"
#include "tests/menu/menu_run.h"

namespace menu_test {

// The system calls that put data on the disk, make it a file's content or
// take a file away.
inline const char* const WRITING_CALLS[] = {"write",  "writev",   "pwrite64",  "ftruncate", "fsync",   "fdatasync",
                                            "rename", "renameat", "renameat2", "unlink",    "unlinkat"};

inline std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string read_text(const fs::path& path) {
  std::vector<uint8_t> bytes = read_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

inline bool strace_can_trace() { return std::system("strace -f -qq -o /dev/null true >/dev/null 2>&1") == 0; }

// The leak check of a sanitizer build cannot run under ptrace.
inline const char* const NO_LEAK_CHECK = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";

// What goes before a program's command to run it under strace: its writing
// calls logged to log, and fault (an inject expression, "" for none) made.
inline std::string under_strace(const fs::path& log, const std::string& fault) {
  std::string calls;
  for (const char* call : WRITING_CALLS) calls += std::string(calls.empty() ? "" : ",") + call;
  return std::string(NO_LEAK_CHECK) + "strace -f -qq -y -o " + shell_quote(log.string()) + " -e trace=" + calls +
         (fault.empty() ? "" : " -e inject=" + fault) + " ";
}

// The exit status of a std::system status, or 128 + the signal that ended it.
inline int exit_status(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// The name of the call on an strace line "PID NAME(...", the PID padded
// with blanks to its column; "" for any other line.
inline std::string call_of(const std::string& line) {
  size_t start = line.find_first_not_of("0123456789");
  if (start == 0 || start == std::string::npos) return "";
  start = line.find_first_not_of(' ', start);
  size_t end = line.find('(', start);
  if (start == std::string::npos || end == std::string::npos) return "";
  std::string name = line.substr(start, end - start);
  return name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos ? name : "";
}

// A writing call as strace saw it: its name, its count among its kind (what
// strace's "when=" counts) and its line.
struct WritingCall {
  std::string call;
  int n;
  std::string line;
};

// The writing calls of an strace log, in order. The sanitizer's own probes
// of memory through a pipe are no write of the program.
inline std::vector<WritingCall> writing_calls(const std::string& log) {
  std::vector<WritingCall> calls;
  std::map<std::string, int> seen;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::string call = call_of(line);
    if (call.empty()) continue;
    ++seen[call];
    if (line.find("<pipe:") == std::string::npos) calls.push_back({call, seen[call], line});
  }
  return calls;
}

// The fault of strace's injection at a writing call: a kill or ENOSPC.
inline std::string fault_at(const WritingCall& at, bool kill) {
  return at.call + (kill ? ":signal=KILL" : ":error=ENOSPC") + ":when=" + std::to_string(at.n);
}

// The next start of a command on folder (mibo-menu list), which finishes or
// drops what an edit cut short left there; its exit status.
inline int start_command_on(const std::string& mibo_menu, const fs::path& folder) {
  std::string command = std::string(NO_LEAK_CHECK) + shell_quote(mibo_menu) + " --menu-dir " +
                        shell_quote(folder.string()) + " list >/dev/null 2>&1";
  return exit_status(std::system(command.c_str()));
}

// Files beside the data files of folder that no whole state has: new files
// and a journal.
inline std::string left_beside(const fs::path& folder) {
  std::string found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.find(".new-") != std::string::npos || name == "mibo.jnl") found += " " + name;
  }
  return found;
}

// A phone book (format 5 1, port 1) of the entries names, each with the number 11.
inline void write_phone_book(const fs::path& file, std::initializer_list<const char*> names) {
  std::vector<uint8_t> book = {5, 1, 1, uint8_t(names.size()), 0};
  for (const char* name : names) {
    PhoneEntry entry{};
    std::strcpy(entry.name, name);
    std::strcpy(entry.number, "11");
    const auto* raw = reinterpret_cast<const uint8_t*>(&entry);
    book.insert(book.end(), raw, raw + sizeof entry);
  }
  write_bytes(file, book.data(), book.size());
}

}  // namespace menu_test
