// Every edit of the menu (register, change, delete and move at the top level
// and in a group, a new group) and of the phone book (a new entry), with the
// Menu program killed at each of its writing system calls in turn, and with
// each of them failing with ENOSPC in turn (strace's fault injection). After
// every run each data file must hold a whole state: the one before the edit
// or the one after it, never a mix; a kill must never lose an edit that was
// written before it; and a failed write of a data file must be said on
// standard error and end the run with the write-failure status.
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <map>
#include <sstream>

#include "formats/phone_records.h"
#include "tests/menu/menu_run.h"

namespace menu_test {
namespace {

// The system calls that put data on the disk or make it the file's content.
const char* const WRITING_CALLS[] = {"write",     "writev", "pwrite64", "ftruncate", "fsync",
                                     "fdatasync", "rename", "renameat", "renameat2"};
const char* const DATA_FILES[] = {"mibo.def", "mibooptn.dat", "mibophon.dat"};
constexpr int EXIT_WRITE_FAILED = 74;

std::string command(int entry) {
  std::string keys = "key F10\n";
  for (int i = 1; i < entry; ++i) keys += "key Down\n";
  return keys + "key Enter\n";
}
// After an edit, a key that closes a failure's box and does nothing otherwise.
const std::string SETTLE = "key F12\n";
const std::string QUIT = "key Esc\nkey y\n" + SETTLE;
const std::string REGISTER = command(1), DELETE = command(2), CHANGE = command(3), GROUP = command(4),
                  PHONE = command(5), MOVE = command(6);
struct Scenario {
  const char* edit;
  std::string script;
};

// The form's keys for a program (icon 1, title 가, c:\, x) and for a change
// (the icon kept, a letter added to the title); the last Enter is 완료.
const std::string FORM_PROGRAM = "key Enter\ntype rk\nkey Enter\ntype c:\\\nkey Enter\ntype x\nkey Enter\nkey Enter\n";
const std::string FORM_CHANGE = "key Enter\nkey Enter\ntype a\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";

// Each edit's keys; SETTLE stands right after the key that makes the write.
const Scenario SCENARIOS[] = {
    {"register at the top level", REGISTER + FORM_PROGRAM + SETTLE},
    {"register in a group", "key Enter\n" + REGISTER + FORM_PROGRAM + SETTLE + "key Esc\n"},
    {"register a group", GROUP + "key Enter\ntype sk\nkey Enter\nkey Enter\n" + SETTLE},
    {"change at the top level", "key Right\n" + CHANGE + FORM_CHANGE + SETTLE},
    {"change in a group", "key Enter\n" + CHANGE + FORM_CHANGE + SETTLE + "key Esc\n"},
    {"delete at the top level", "key Right\n" + DELETE + "key Enter\nkey y\n" + SETTLE},
    {"delete in a group", "key Enter\nkey Right\n" + DELETE + "key Enter\nkey y\n" + SETTLE + "key Esc\n"},
    {"move at the top level", MOVE + "key Enter\nkey Right\nkey Right\nkey Enter\n" + SETTLE},
    {"move in a group", "key Enter\n" + MOVE + "key Enter\nkey Right\nkey Enter\n" + SETTLE + "key Esc\n"},
    {"append to the phone book",
     PHONE + "key Tab\nkey Tab\nkey Right\nkey Enter\ntype rk\nkey Enter\ntype 33\nkey Enter\n" + SETTLE + "key Esc\n"},
};

// The files as they lie on the drive; a missing one is absent from the map.
using Files = std::map<std::string, std::vector<uint8_t>>;

struct Traced {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string err;
  std::vector<std::string> calls;  // the writing calls made, one strace line each
  std::string log;                 // strace's whole log
};

// The name of the call on an strace line "PID NAME(...", the PID padded
// with blanks to its column; "" for any other line.
std::string call_of(const std::string& line) {
  size_t start = line.find_first_not_of("0123456789");
  if (start == 0 || start == std::string::npos) return "";
  start = line.find_first_not_of(' ', start);
  size_t end = line.find('(', start);
  if (start == std::string::npos || end == std::string::npos) return "";
  std::string name = line.substr(start, end - start);
  return name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos ? name : "";
}

// The position in calls of the n-th (1-based) call named name; -1 if none.
int position_of(const std::vector<std::string>& calls, const std::string& name, int n) {
  for (size_t i = 0; i < calls.size(); ++i)
    if (call_of(calls[i]) == name && --n == 0) return int(i);
  return -1;
}

class CrashTest : public MenuRun, public ::testing::WithParamInterface<size_t> {
 protected:
  // A group G (three members) first, then programs P and Q; a book of two.
  void write_start() {
    fs::remove_all(drive());
    fs::create_directory(drive());
    write_back_picture();
    write_icon_library(30);
    write_menu_def({group_item("G", 1, 3), program_item("P", 2), program_item("Q", 3)},
                   {{program_item("a", 4), program_item("b", 5), program_item("c", 6)}});
    write_options(1, 3);
    std::vector<uint8_t> book = {5, 1, 1, 2, 0};
    for (const char* name : {"na", "da"}) {
      PhoneEntry entry{};
      std::strcpy(entry.name, name);
      std::strcpy(entry.number, "11");
      const auto* raw = reinterpret_cast<const uint8_t*>(&entry);
      book.insert(book.end(), raw, raw + sizeof entry);
    }
    write_bytes(file("mibophon.dat"), book.data(), book.size());
  }

  Files files() const {
    Files found;
    for (const char* name : DATA_FILES)
      if (fs::exists(file(name))) found[name] = read_bytes(file(name));
    return found;
  }

  // The Menu program on a fresh start under strace, with fault (an inject
  // expression) or none.
  Traced traced(const std::string& script, const std::string& fault) {
    write_start();
    fs::path script_path = root_ / "script.txt", log = root_ / "strace.log", err = root_ / "err.txt";
    fs::remove(root_ / "script.txt.pos");  // every run starts at the script's first line
    std::ofstream(script_path, std::ios::binary) << script;
    std::string calls;
    for (const char* call : WRITING_CALLS) calls += std::string(calls.empty() ? "" : ",") + call;
    std::string command = "cd '" + drive().string() + "' && MIBO_HOST=script MIBO_SCRIPT='" + script_path.string() +
                          "' MIBO_DRIVES='C=" + drive().string() +
                          // The leak check of a sanitizer build cannot run under ptrace.
                          "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq -y -o '" +
                          log.string() + "' -e trace=" + calls + (fault.empty() ? "" : " -e inject=" + fault) + " '" +
                          MIBOMAIN + "' >/dev/null 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    Traced t;
    t.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    std::vector<uint8_t> e = read_bytes(err);
    t.err.assign(e.begin(), e.end());
    std::vector<uint8_t> l = read_bytes(log);
    t.log.assign(l.begin(), l.end());
    std::istringstream in(t.log);
    for (std::string line; std::getline(in, line);)
      if (!call_of(line).empty()) t.calls.push_back(line);
    return t;
  }

  // Which of the whole states each data file holds: its index in states, or
  // -1 (with a failure) for a mix.
  std::map<std::string, int> state_of(const std::vector<Files>& states, const std::string& what) {
    std::map<std::string, int> found;
    Files now = files();
    for (const char* name : DATA_FILES) {
      int index = -1;
      for (size_t i = 0; i < states.size(); ++i) {
        auto in_state = states[i].find(name);
        bool there = now.count(name) != 0, was = in_state != states[i].end();
        if (there == was && (!there || now.at(name) == in_state->second)) index = int(i);
      }
      EXPECT_GE(index, 0) << what << ": " << name << " holds a state no edit passes through";
      found[name] = index;
    }
    return found;
  }
};

bool strace_can_trace() { return std::system("strace -f -qq -o /dev/null true >/dev/null 2>&1") == 0; }

// One case for each edit, so that the edits run side by side.
TEST_P(CrashTest, EveryKillAndEveryFullDiskLeavesWholeFilesAndAFailureIsSaid) {
  if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace not permitted)";
  const Scenario& scenario = SCENARIOS[GetParam()];
  const std::string script = "move 320 240\n" + scenario.script + QUIT;
  write_start();
  std::vector<Files> states = {files()};
  Traced clean = traced(script, "");
  ASSERT_EQ(clean.status, 119) << scenario.edit << ": " << clean.err;
  ASSERT_FALSE(clean.calls.empty()) << scenario.edit << ": strace saw no writing call; its log:\n" << clean.log;
  states.push_back(files());
  ASSERT_NE(states[0], states[1]) << scenario.edit << ": the edit changed nothing";

  // Kills, in the order of the calls: each file goes from its state before
  // the edit to the one after it once, and no later kill takes it back.
  std::map<int, std::map<std::string, int>> after_kill;  // call position -> states
  for (const char* call : WRITING_CALLS) {
    for (int n = 1; position_of(clean.calls, call, n) >= 0; ++n) {
      std::string what = std::string(scenario.edit) + ", kill at " + call + " " + std::to_string(n);
      Traced t = traced(script, std::string(call) + ":signal=KILL:when=" + std::to_string(n));
      EXPECT_EQ(t.status, 128 + SIGKILL) << what << ": " << t.err;
      after_kill[position_of(clean.calls, call, n)] = state_of(states, what);
    }
  }
  ASSERT_FALSE(after_kill.empty()) << scenario.edit << ": no writing call to kill at; strace's log:\n" << clean.log;
  for (const char* name : DATA_FILES) {
    int last = 0;
    for (const auto& [position, found] : after_kill) {
      EXPECT_GE(found.at(name), last) << scenario.edit << ": " << name << " lost an edit at " << clean.calls[position];
      last = std::max(last, found.at(name));
    }
    EXPECT_EQ(after_kill.rbegin()->second.at(name), 1) << scenario.edit << ": " << name << " at the last call";
  }

  // Full disks: a failed write of a data file is said, with its status.
  for (const char* call : WRITING_CALLS) {
    for (int n = 1; position_of(clean.calls, call, n) >= 0; ++n) {
      const std::string& line = clean.calls[position_of(clean.calls, call, n)];
      std::string what = std::string(scenario.edit) + ", ENOSPC at " + line.substr(0, 90);
      Traced t = traced(script, std::string(call) + ":error=ENOSPC:when=" + std::to_string(n));
      state_of(states, what);
      if (line.find(".new-") == std::string::npos) continue;  // not a data file's content
      EXPECT_EQ(t.status, EXIT_WRITE_FAILED) << what << ": " << t.err;
      EXPECT_NE(t.err.find("cannot write"), std::string::npos) << what << ": " << t.err;
      EXPECT_NE(t.err.find("No space left on device"), std::string::npos) << what << ": " << t.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Edits, CrashTest, ::testing::Range(size_t(0), std::size(SCENARIOS)),
                         [](const ::testing::TestParamInfo<size_t>& edit) {
                           std::string name;
                           for (const char* c = SCENARIOS[edit.param].edit; *c != 0; ++c)
                             if (isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return std::to_string(edit.param) + "_" + name;
                         });

}  // namespace
}  // namespace menu_test
