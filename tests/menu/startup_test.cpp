// Start-up failures of the Menu program and what it leaves behind: a missing
// background picture, an adapter without graphics, no memory for the font
// buffers; and the state written back at a quit.
#include <sys/stat.h>

#include <algorithm>

#include "tests/menu/menu_run.h"

namespace menu_test {
namespace {

class StartupTest : public MenuRun {};

TEST_F(StartupTest, WithoutTheBackgroundPictureItEndsAt119AndLeavesTheDataFilesAlone) {
  write_icon_library(30);
  // Without data files: none is created.
  RunResult r = run("# nothing is asked\n");
  EXPECT_EQ(r.status, 119) << r.err;
  EXPECT_FALSE(fs::exists(file("mibo.def")));
  EXPECT_FALSE(fs::exists(file("mibooptn.dat")));
  // With data files: neither is rewritten.
  write_programs(3, 0);
  write_options(0, 2);
  std::vector<uint8_t> def = read_bytes(file("mibo.def")), options = read_bytes(file("mibooptn.dat"));
  auto def_time = fs::last_write_time(file("mibo.def"));
  r = run("# nothing is asked\n");
  EXPECT_EQ(r.status, 119) << r.err;
  EXPECT_EQ(read_bytes(file("mibo.def")), def);
  EXPECT_EQ(read_bytes(file("mibooptn.dat")), options);
  EXPECT_EQ(fs::last_write_time(file("mibo.def")), def_time);
}

TEST_F(StartupTest, FatalStartsPrintTwoTextLinesAndExitWith0) {
  write_package(3);
  struct Case {
    const char* env;
    const char* out;
  } cases[] = {
      {"MIBO_ADAPTER=cga", "Graphics system initialize error...\nProgram halted.\n"},
      {"MIBO_ADAPTER=hercules", "Graphics system initialize error...\nProgram halted.\n"},
      {"MIBO_FAR_HEAP=16", " Hangul font not found...\n System halted. \n"},
  };
  std::vector<uint8_t> def = read_bytes(file("mibo.def"));
  for (const Case& c : cases) {
    RunResult r = run("# nothing is asked\n", c.env);
    EXPECT_EQ(r.status, 0) << c.env << ": " << r.err;
    // The font set-up prints its own lines first when it has no memory.
    std::string out = c.out;
    ASSERT_GE(r.out.size(), out.size()) << c.env;
    EXPECT_EQ(r.out.substr(r.out.size() - out.size()), out) << c.env;
    if (std::string(c.env).find("ADAPTER") != std::string::npos) {
      EXPECT_EQ(r.out, out) << c.env;
    }
    EXPECT_EQ(read_bytes(file("mibo.def")), def) << c.env;
  }
}

TEST_F(StartupTest, AFreshStartCreatesBothDataFilesAndAQuitWritesThemBack) {
  write_back_picture();
  write_icon_library(30);
  RunResult r = run("key Esc\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
  std::vector<uint8_t> def = read_bytes(file("mibo.def"));
  ASSERT_EQ(def.size(), 18187u);
  EXPECT_EQ(std::vector<uint8_t>(def.begin(), def.begin() + 7), (std::vector<uint8_t>{1, 5, 0, 0, 0, 0, 0}));
  std::vector<uint8_t> options = read_bytes(file("mibooptn.dat"));
  ASSERT_EQ(options.size(), 128u);
  EXPECT_EQ(options[0], 1);
  EXPECT_EQ(options[1], 0);
  EXPECT_EQ(options[2], 3);
}

TEST_F(StartupTest, PresentationAndClickSoundPersistAndReservedOptionBytesSurvive) {
  write_package(6, 1, 3);
  std::vector<uint8_t> before = read_bytes(file("mibooptn.dat"));
  // Alt-C: menu bar; Alt-B: style 3 -> 0; F8: click sound on.
  RunResult r = run("key Alt-C\nkey Alt-B\nkey F8\nkey Esc\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
  std::vector<uint8_t> after = read_bytes(file("mibooptn.dat"));
  ASSERT_EQ(after.size(), 128u);
  EXPECT_EQ(after[0], 0);
  EXPECT_EQ(after[1], 0);
  EXPECT_EQ(after[2], 0);
  EXPECT_EQ(std::vector<uint8_t>(after.begin() + 3, after.end()),
            std::vector<uint8_t>(before.begin() + 3, before.end()));
  std::vector<uint8_t> def = read_bytes(file("mibo.def"));
  EXPECT_EQ(def[2], 6);  // item count
  EXPECT_EQ(def[6], 1);  // click sound
}

// An edit of several files that a command left cut short (its journal in
// place, one new file not yet renamed) is finished before the menu reads the
// files: the menu works on the new menu (its end writes back the header of
// five items), and nothing is left beside the files.
TEST_F(StartupTest, AnEditACommandLeftCutShortIsFinishedBeforeTheMenuReadsIt) {
  write_package(3);
  write_programs(5);
  fs::rename(file("mibo.def"), file("mibo.def.new-Ab12Cd"));
  write_programs(3);
  std::string def = file("mibo.def").string(),
              journal = "mibo file set\n" + def + '\0' + def + ".new-Ab12Cd" + '\0' + "end\n";
  write_bytes(file("mibo.jnl"), journal.data(), journal.size());
  write_bytes(file("miboicon.whf.new-Zz99Yy"), "half", 4);  // a replacement a kill cut short
  RunResult r = run("key Esc\nkey y\n");
  ASSERT_EQ(r.status, 119) << r.err;
  EXPECT_EQ(read_bytes(file("mibo.def"))[2], 5);
  EXPECT_FALSE(fs::exists(file("mibo.jnl")));
  EXPECT_FALSE(fs::exists(file("mibo.def.new-Ab12Cd")));
  EXPECT_FALSE(fs::exists(file("miboicon.whf.new-Zz99Yy")));
}

// Each file the start needs, missing, unusable or not a file: the start ends
// at once with the quit's status (the loader's protocol) and one line on
// standard error naming the file, its folder and what is wrong.
TEST_F(StartupTest, EachFileTheStartCannotUseIsNamedWithItsFolderAndReason) {
  struct Case {
    const char* file;
    void (*spoil)(const fs::path&);
    const char* says;
    const char* env = "";
  } cases[] = {
      {"miboback.whf", [](const fs::path& p) { fs::remove(p); }, "cannot read miboback.whf in %: No such file"},
      {"miboback.whf", [](const fs::path& p) { fs::remove(p), fs::create_directory(p); }, ": Is a directory"},
      {"miboback.whf", [](const fs::path& p) { fs::remove(p), mkfifo(p.c_str(), 0600); }, ": not a regular file"},
      {"mibo.def", [](const fs::path& p) { fs::permissions(p, fs::perms::owner_read); },
       "cannot open mibo.def in %: Permission denied"},
      {"mibo.def", [](const fs::path& p) { fs::remove(p), fs::create_symlink("gone/mibo.def", p); },
       "cannot open mibo.def in %: a symbolic link to nothing"},
      {"mibo.def", [](const fs::path& p) { fs::remove(p), mkfifo(p.c_str(), 0600); }, ": not a regular file"},
      {"miboicon.whf", [](const fs::path& p) { fs::resize_file(p, 10); }, "cannot open miboicon.whf in %: damaged"},
      {"miboicon.whf", [](const fs::path& p) { fs::permissions(p, fs::perms::none); }, ": Permission denied"},
      // Room for the fonts but not for the picture's buffer.
      {"miboback.whf", [](const fs::path&) {}, "cannot read miboback.whf in %: the far heap is too small",
       "MIBO_FAR_HEAP=20000"},
  };
  for (const Case& c : cases) {
    fs::remove_all(drive());
    fs::create_directory(drive());
    write_package(3);
    c.spoil(file(c.file));
    RunResult r = run("# nothing is asked\n", c.env);
    EXPECT_EQ(r.status, 119) << c.file << ": " << r.err;
    std::string says = c.says;
    if (size_t at = says.find('%'); at != std::string::npos) says.replace(at, 1, drive().string());
    EXPECT_NE(r.err.find(says), std::string::npos) << c.file << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// Options that cannot be used leave the run to the defaults, said once; a
// FIFO in their place does not hold the start up.
TEST_F(StartupTest, OptionsInAFifoAreSaidAndTheRunGoesOn) {
  write_package(3);
  fs::remove(file("mibooptn.dat"));
  ASSERT_EQ(mkfifo(file("mibooptn.dat").c_str(), 0600), 0);
  RunResult r = run("key Esc\nkey y\n");
  EXPECT_EQ(r.status, 119) << r.err;
  EXPECT_NE(r.err.find("cannot use mibooptn.dat in " + drive().string() + ": not a regular file"), std::string::npos)
      << r.err;
  EXPECT_EQ(fs::status(file("mibooptn.dat")).type(), fs::file_type::fifo);
}

}  // namespace
}  // namespace menu_test
