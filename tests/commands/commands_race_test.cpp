// Commands side by side on one folder: two adds at once on a large icon
// library, a phone book import beside an add, none losing the other's edit or
// saying a Menu program runs; and the Menu program started while a command
// holds the folder's lock, which ends without writing over the command's files.
#include <sys/wait.h>

#include <atomic>
#include <thread>

#include "formats/phone_records.h"
#include "platform/file_lock.h"
#include "tests/menu/menu_run.h"

namespace menu_test {
namespace {

std::string quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A command line of its own on folder, its output in files named by tag.
RunResult command(const fs::path& folder, const std::string& program, const std::string& args, const std::string& tag) {
  fs::path out = folder.string() + "." + tag + ".out", err = folder.string() + "." + tag + ".err";
  std::string line = "MIBO_CONFIG=/nonexistent '" + program + "' --menu-dir " + quoted(folder.string()) + " " + args +
                     " >" + quoted(out.string()) + " 2>" + quoted(err.string());
  int status = std::system(line.c_str());
  RunResult r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::vector<uint8_t> o = read_bytes(out), e = read_bytes(err);
  r.out.assign(o.begin(), o.end());
  r.err.assign(e.begin(), e.end());
  return r;
}

// Two commands started together; their results.
std::pair<RunResult, RunResult> side_by_side(const fs::path& folder, const std::string& first_program,
                                             const std::string& first, const std::string& second_program,
                                             const std::string& second) {
  RunResult a, b;
  std::thread other([&] { b = command(folder, second_program, second, "b"); });
  a = command(folder, first_program, first, "a");
  other.join();
  return {a, b};
}

class CommandsRace : public MenuRun {
 protected:
  // The start of each round: two programs and a library of 500 icons.
  void write_round_start() {
    fs::create_directories(drive());
    write_icon_library(500);
    write_programs(2);
    write_options(1, 3);
  }
};

TEST_F(CommandsRace, TwoAddsAtOnceBothLandAndNeitherSaysAMenuRuns) {
  write_round_start();
  constexpr int PAIRS = 100;
  constexpr int FOLDERS = 8;  // pairs of different folders run side by side
  std::vector<std::string> failures(PAIRS);
  std::atomic<int> next{0};
  auto work = [&](int f) {
    fs::path folder = root_ / ("pc" + std::to_string(f));
    for (int pair = next++; pair < PAIRS; pair = next++) {
      fs::remove_all(folder);
      fs::copy(drive(), folder);
      auto [a, b] = side_by_side(folder, MIBO_MENU, "add --title A --workdir 'c:\\' --program a --icon 1", MIBO_MENU,
                                 "add --title B --workdir 'c:\\' --program b");
      RunResult listed = command(folder, MIBO_MENU, "list", "list");
      std::string& failure = failures[size_t(pair)];
      if (a.status != 0 || b.status != 0) failure = "a: " + a.err + " b: " + b.err;
      if (a.out == b.out) failure += " both said " + a.out;
      if (listed.out.find("\tA\tc:\\\ta\ticon 1\n") == std::string::npos ||
          listed.out.find("\tB\tc:\\\tb\ticon 0\n") == std::string::npos)
        failure += " an add is lost: " + listed.out;
    }
  };
  std::vector<std::thread> workers;
  for (int f = 0; f < FOLDERS; ++f) workers.emplace_back(work, f);
  for (std::thread& worker : workers) worker.join();
  for (int pair = 0; pair < PAIRS; ++pair) EXPECT_EQ(failures[size_t(pair)], "") << "pair " << pair;
}

TEST_F(CommandsRace, APhoneImportBesideAnAddKeepsBoth) {
  fs::create_directories(drive());
  std::string cards;
  for (int i = 0; i < 1500; ++i)
    cards +=
        "BEGIN:VCARD\nVERSION:3.0\nFN:c" + std::to_string(i) + "\nTEL:" + std::to_string(1000 + i) + "\nEND:VCARD\n";
  write_bytes(root_ / "cards.vcf", cards.data(), cards.size());
  for (int round = 0; round < 10; ++round) {
    fs::remove(file("mibophon.dat"));
    auto [imported, added] =
        side_by_side(drive(), MIBO_PHONE, "import " + quoted((root_ / "cards.vcf").string()), MIBO_PHONE, "add zz 555");
    ASSERT_EQ(imported.status, 0) << imported.err;
    ASSERT_EQ(added.status, 0) << added.err;
    // A book of 1501 entries: a five-byte header and 42 bytes an entry.
    EXPECT_EQ(fs::file_size(file("mibophon.dat")), 5u + 1501u * sizeof(PhoneEntry)) << "round " << round;
  }
}

TEST_F(CommandsRace, TheMenuStartedWhileACommandHoldsTheLockEndsAndWritesNothing) {
  write_package(3);
  int descriptor = -1;
  ASSERT_EQ(take_file_lock(file("mibo.lck").c_str(), &descriptor), FileLock::taken);
  // What the command holding the lock has just put in place.
  write_programs(5);
  std::vector<uint8_t> def = read_bytes(file("mibo.def")), options = read_bytes(file("mibooptn.dat"));
  // The wait is on the platform's clock: virtual time under the script host.
  RunResult r = run("snap waiting.png\nwait 10000\n");
  EXPECT_EQ(r.status, 75) << r.err;
  EXPECT_NE(r.err.find("being changed by mibo-menu or mibo-phone; the menu did not start"), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(file("mibo.def")), def);
  EXPECT_EQ(read_bytes(file("mibooptn.dat")), options);
  close(descriptor);
  fs::remove(root_ / "script.txt.pos");
  RunResult after = run("key Esc\nkey y\n");
  EXPECT_EQ(after.status, 119) << after.err;
}

}  // namespace
}  // namespace menu_test
