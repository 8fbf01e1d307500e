// Every edit of the menu, the phone book and the Menu program's end, with the
// Menu program killed, and failing with ENOSPC, at each of its writing calls
// in turn (strace's fault injection). After each run and the next start of a
// command the data files hold the state before or after, never a mix; no kill
// loses what an earlier one found done; a failed write is said, with its status.
#include <algorithm>
#include <cctype>
#include <csignal>
#include <map>

#include "tests/crash/strace_faults.h"

namespace menu_test {
namespace {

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
  size_t files_changed = 1;  // how many data files the run changes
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
    // The click sound goes into mibo.def's header, the menu bar and the
    // frame style into mibooptn.dat: the end writes both.
    {"end with the header and the options", "key F8\nkey Alt-C\nkey Alt-B\n", 2},
};

// The files as they lie on the drive; a missing one is absent from the map.
using Files = std::map<std::string, std::vector<uint8_t>>;

struct Traced {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string err;
  std::string log;  // strace's
};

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
    write_phone_book(file("mibophon.dat"), {"na", "da"});
  }

  Files files() const {
    Files found;
    for (const char* name : DATA_FILES)
      if (fs::exists(file(name))) found[name] = read_bytes(file(name));
    return found;
  }

  // The Menu program on a fresh start under strace, with fault (an inject
  // expression) or none; then the next start of a command on the drive.
  Traced traced(const std::string& script, const std::string& fault) {
    write_start();
    fs::path script_path = root_ / "script.txt", log = root_ / "strace.log", err = root_ / "err.txt";
    fs::remove(root_ / "script.txt.pos");  // every run starts at the script's first line
    std::ofstream(script_path, std::ios::binary) << script;
    std::string command = "cd " + shell_quote(drive().string()) +
                          " && MIBO_HOST=script MIBO_SCRIPT=" + shell_quote(script_path.string()) +
                          " MIBO_DRIVES=" + shell_quote("C=" + drive().string()) + " " + under_strace(log, fault) +
                          shell_quote(MIBOMAIN) + " >/dev/null 2>" + shell_quote(err.string());
    Traced t;
    t.status = exit_status(std::system(command.c_str()));
    t.err = read_text(err);
    t.log = read_text(log);
    if (!fault.empty()) {
      EXPECT_EQ(start_command_on(MIBO_MENU, drive()), 0) << fault;
    }
    return t;
  }

  // Which of the whole states the data files together hold: its index in
  // states, or -1 (with a failure naming the files of no state) for a mix;
  // and nothing may be left beside them.
  int state_of(const std::vector<Files>& states, const std::string& what) {
    Files now = files();
    for (size_t i = 0; i < states.size(); ++i)
      if (now == states[i]) {
        EXPECT_EQ(left_beside(drive()), "") << what << ": left beside the files";
        return int(i);
      }
    std::string mixed;
    for (const char* name : DATA_FILES) {
      bool whole = false;
      for (const Files& state : states) {
        auto in_state = state.find(name);
        bool there = now.count(name) != 0, was = in_state != state.end();
        whole = whole || (there == was && (!there || now.at(name) == in_state->second));
      }
      mixed += whole ? "" : std::string(" ") + name;
    }
    ADD_FAILURE() << what << ": the files hold a mix of the states;" << (mixed.empty() ? " each whole" : mixed)
                  << " in no state";
    return -1;
  }
};

// One case for each edit, so that the edits run side by side.
TEST_P(CrashTest, EveryKillAndEveryFullDiskLeavesWholeFilesAndAFailureIsSaid) {
  if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace not permitted)";
  const Scenario& scenario = SCENARIOS[GetParam()];
  const std::string script = "move 320 240\n" + scenario.script + QUIT;
  write_start();
  std::vector<Files> states = {files()};
  Traced clean = traced(script, "");
  ASSERT_EQ(clean.status, 119) << scenario.edit << ": " << clean.err;
  std::vector<WritingCall> points = writing_calls(clean.log);
  ASSERT_FALSE(points.empty()) << scenario.edit << ": strace saw no writing call; its log:\n" << clean.log;
  states.push_back(files());
  size_t changed = 0;
  for (const char* name : DATA_FILES)
    changed += states[0].count(name) != states[1].count(name) ||
               (states[0].count(name) != 0 && states[0].at(name) != states[1].at(name));
  ASSERT_EQ(changed, scenario.files_changed) << scenario.edit << ": the data files the run changed";

  // Kills, in the order of the calls: the files go from the state before the
  // edit to the one after it once, and no later kill takes them back.
  int last = 0;
  for (const WritingCall& at : points) {
    std::string what = std::string(scenario.edit) + ", kill at " + at.line.substr(0, 90);
    Traced t = traced(script, fault_at(at, true));
    EXPECT_EQ(t.status, 128 + SIGKILL) << what << ": " << t.err;
    int found = state_of(states, what);
    if (found < 0) continue;  // a mix, said already
    EXPECT_GE(found, last) << what << ": an edit found done at an earlier kill is lost";
    last = std::max(last, found);
  }
  EXPECT_EQ(last, 1) << scenario.edit << ": the edit is not done at the last call";

  // Full disks: a failed write of a data file is said, with its status.
  for (const WritingCall& at : points) {
    std::string what = std::string(scenario.edit) + ", ENOSPC at " + at.line.substr(0, 90);
    Traced t = traced(script, fault_at(at, false));
    state_of(states, what);
    if (at.line.find(".new-") == std::string::npos) continue;  // not a data file's content
    EXPECT_EQ(t.status, EXIT_WRITE_FAILED) << what << ": " << t.err;
    EXPECT_NE(t.err.find("cannot write"), std::string::npos) << what << ": " << t.err;
    EXPECT_NE(t.err.find("No space left on device"), std::string::npos) << what << ": " << t.err;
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
