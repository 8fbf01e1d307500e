// Every edit of mibo-menu and mibo-phone, killed at each of its writing system
// calls in turn and with each of them failing with ENOSPC in turn (strace's
// fault injection). After each run and the next start of a command on the
// folder (moved elsewhere meanwhile), the files together hold the state
// before the edit or the one after it, never a mix and nothing left beside
// them; a kill never takes back what an earlier one found done; and a run
// that left the state before said so with a status other than 0. The runs of
// an edit go side by side.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <map>
#include <thread>

#include "formats/picture.h"
#include "tests/crash/strace_faults.h"

namespace menu_test {
namespace {

// Every file an edit may change; the set is compared whole.
const char* const DATA_FILES[] = {"mibo.def", "mibooptn.dat", "miboicon.whf", "mibophon.dat", "mibo.bak"};

using Files = std::map<std::string, std::vector<uint8_t>>;

struct Edit {
  const char* what;
  const char* program;  // MIBO_MENU or MIBO_PHONE
  std::string args;     // after --menu-dir FOLDER; @ stands for the test's own folder
};

struct EditRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string err;
  std::string log;  // strace's
};

class CommandsCrashTest : public MenuRun, public ::testing::WithParamInterface<Edit> {
 protected:
  // A menu of a group and two programs, 30 icons, the options, a book of two.
  void write_start() {
    fs::create_directories(drive());
    write_icon_library(30);
    write_menu_def({group_item("G", 1, 2), program_item("P", 2), program_item("Q", 3)},
                   {{program_item("a", 4), program_item("b", 5)}});
    write_options(1, 3);
    write_phone_book(file("mibophon.dat"), {"da", "na"});
    write_inputs();
  }

  // What the edits read: texts, a picture, a desktop entry.
  void write_inputs() {
    Picture red;
    red.width = red.height = 64;
    red.pixels.assign(64 * 64, Rgba{255, 85, 85, 255});
    std::string error;
    ASSERT_TRUE(write_png((root_ / "red.png").string(), red, &error)) << error;
    auto text = [&](const char* name, const std::string& content) {
      write_bytes(root_ / name, content.data(), content.size());
    };
    text("menu.txt", "[item 1]\ntitle = ONE\nworkdir = c:\\\nprogram = one\nicon = 2\n");
    text("menu-options.txt",
         "[item 1]\ntitle = ONE\nworkdir = c:\\\nprogram = one\nicon = 2\n[options]\npopup_menu = 0\n");
    text("book.txt", "[entry 1]\nname = ka\nnumber = 123\n");
    text("cards.vcf", "BEGIN:VCARD\nVERSION:3.0\nFN:ra\nTEL:456\nEND:VCARD\n");
    text("list.csv", "name,number\nma,789\n");
    fs::create_directories(root_ / "apps");
    text("apps/sh.desktop",
         "[Desktop Entry]\nType=Application\nName=Shell\nExec=/bin/sh\nIcon=" + (root_ / "red.png").string() + "\n");
  }

  // The data files of folder; a missing one is absent from the map.
  static Files files_of(const fs::path& folder) {
    Files found;
    for (const char* name : DATA_FILES)
      if (fs::exists(folder / name)) found[name] = read_bytes(folder / name);
    return found;
  }

  // The edit on a copy of the start in folder, under strace with fault (an
  // inject expression, or "" for none).
  EditRun run_edit(const fs::path& folder, const Edit& edit, const std::string& fault) {
    fs::remove_all(folder);
    fs::copy(drive(), folder, fs::copy_options::recursive);
    std::string args = edit.args;
    for (size_t at = args.find('@'); at != std::string::npos; at = args.find('@')) args.replace(at, 1, root_.string());
    fs::path log = folder.string() + ".log", err = folder.string() + ".err";
    std::string command = "MIBO_DRIVES=" + shell_quote("C=" + root_.string() + ";Z=/") +
                          " MIBO_CONFIG=/nonexistent PATH=/usr/bin:/bin XDG_DATA_DIRS=/usr/share" +
                          " XDG_DATA_HOME=" + shell_quote((root_ / "data").string()) + " " + under_strace(log, fault) +
                          shell_quote(edit.program) + " --menu-dir " + shell_quote(folder.string()) + " " + args +
                          " >/dev/null 2>" + shell_quote(err.string());
    EditRun run;
    run.status = exit_status(std::system(command.c_str()));
    run.err = read_text(err);
    run.log = read_text(log);
    return run;
  }
};

TEST_P(CommandsCrashTest, EveryKillAndFullDiskLeavesTheWholeSetBeforeOrAfter) {
  if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace not permitted)";
  const Edit& edit = GetParam();
  write_start();
  Files before = files_of(drive());
  EditRun clean = run_edit(root_ / "clean", edit, "");
  ASSERT_EQ(clean.status, 0) << edit.what << ": " << clean.err;
  Files after = files_of(root_ / "clean");
  ASSERT_NE(before, after) << edit.what << ": the edit changed nothing";

  std::vector<WritingCall> points = writing_calls(clean.log);
  ASSERT_FALSE(points.empty()) << edit.what << ": strace saw no writing call; its log:\n" << clean.log;

  // Two runs a point, a kill and a full disk, side by side.
  struct Outcome {
    EditRun run;
    int state = -1;  // 0 before, 1 after, -1 a mix
    std::string strays;
  };
  std::vector<Outcome> outcomes(points.size() * 2);
  std::atomic<size_t> next{0};
  auto work = [&]() {
    for (size_t job = next++; job < outcomes.size(); job = next++) {
      fs::path folder = root_ / ("run" + std::to_string(job));
      Outcome& outcome = outcomes[job];
      outcome.run = run_edit(folder, edit, fault_at(points[job / 2], job % 2 == 0));
      // The next start finds the folder moved since (a PC copied elsewhere).
      fs::path moved = folder.string() + "-moved";
      fs::rename(folder, moved);
      EXPECT_EQ(start_command_on(MIBO_MENU, moved), 0) << moved;
      Files now = files_of(moved);
      outcome.state = now == before ? 0 : now == after ? 1 : -1;
      outcome.strays = left_beside(moved);
      fs::remove_all(moved);
    }
  };
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < std::min(6u, std::max(2u, std::thread::hardware_concurrency() / 2)); ++i)
    workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();

  int last_kill_state = 0;
  for (size_t job = 0; job < outcomes.size(); ++job) {
    const Outcome& outcome = outcomes[job];
    bool kill = job % 2 == 0;
    std::string what =
        std::string(edit.what) + (kill ? ", kill at " : ", ENOSPC at ") + points[job / 2].line.substr(0, 120);
    EXPECT_NE(outcome.state, -1) << what << ": the files hold a mix of the states; " << outcome.run.err;
    EXPECT_EQ(outcome.strays, "") << what << ": left beside the files";
    if (kill) {
      EXPECT_EQ(outcome.run.status, 128 + SIGKILL) << what << ": " << outcome.run.err;
      EXPECT_GE(outcome.state, last_kill_state) << what << ": an edit found done at an earlier kill is lost";
      last_kill_state = std::max(last_kill_state, outcome.state);
    } else if (outcome.state == 0) {
      EXPECT_NE(outcome.run.status, 0) << what << ": the edit failed and said it was done";
      EXPECT_NE(outcome.run.err, "") << what << ": the edit failed without a word";
    } else if (outcome.run.status != 0) {
      EXPECT_NE(outcome.run.err, "") << what << ": a failure without a word";
    }
  }
}

const Edit EDITS[] = {
    {"add", MIBO_MENU, "add --title x --workdir 'c:\\' --program x"},
    {"add_icon_png", MIBO_MENU, "add --title x --workdir 'c:\\' --program x --icon-png @/red.png"},
    {"remove", MIBO_MENU, "remove 2"},
    {"move", MIBO_MENU, "move 1 3"},
    {"import", MIBO_MENU, "import @/menu.txt"},
    {"import_options", MIBO_MENU, "import @/menu-options.txt"},
    {"import_desktop", MIBO_MENU, "import-desktop @/apps"},
    {"phone_add", MIBO_PHONE, "add ka 123"},
    {"phone_remove", MIBO_PHONE, "remove 1"},
    {"phone_import_txt", MIBO_PHONE, "import @/book.txt"},
    {"phone_import_vcard", MIBO_PHONE, "import @/cards.vcf"},
    {"phone_import_csv", MIBO_PHONE, "import @/list.csv"},
};

INSTANTIATE_TEST_SUITE_P(Edits, CommandsCrashTest, ::testing::ValuesIn(EDITS),
                         [](const ::testing::TestParamInfo<Edit>& edit) { return std::string(edit.param.what); });

}  // namespace
}  // namespace menu_test
