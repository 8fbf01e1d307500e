// How the DOSBox runner works out a start on a temporary PC: the lines that
// mount the drive map (A: and B: as floppies, never Z:, each letter unmounted
// first), make the item's directory current and run the program with its
// tail; the settings files in DOSBox's order; and each start it refuses,
// with the reason it gives.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "launch/dos_start.h"
#include "launch/dosbox_runner.h"
#include "platform/dos.h"

namespace fs = std::filesystem;

namespace {

class DosboxPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name that is its own 8.3 name: a longer one is seen on Z: through an
    // alias (MIBO-D~2) that depends on its siblings, which other cases make
    // and remove in the same temporary folder at the same time.
    std::string pattern = (fs::temp_directory_path() / "mdXXXXXX").string();
    root_ = mkdtemp(pattern.data());
    for (const char* folder : {"a", "c", "d/GAMES/TEST", "d/Long Folder", "e 50%"})
      fs::create_directories(root_ / folder);
    for (const char* name : {"d/GAMES/TEST/PROBE.COM", "d/GAMES/TEST/GO.BAT", "d/GAMES/TEST/LONGNAME1.COM",
                             "d/Long Folder/X.COM", "d/GAMES/TEST/dosbox.conf", "global.conf"})
      std::ofstream(root_ / name) << "x";
    std::ofstream(root_ / "dosbox") << "#!/bin/sh\n";
    fs::permissions(root_ / "dosbox", fs::perms::owner_all);
    setenv("MIBO_DOSBOX_PATH", (root_ / "dosbox").c_str(), 1);
    unsetenv("MIBO_DOSBOX_CONF");
    unsetenv("MIBO_DOSBOX_CONF_PER_FOLDER");
    unsetenv("MIBO_FULLSCREEN");
    map("");
    enter("d:\\games\\test");
  }
  void TearDown() override {
    for (const char* variable : {"MIBO_DRIVES", "MIBO_CD_DRIVE", "TMPDIR", "MIBO_DOSBOX_PATH", "MIBO_DOSBOX_CONF",
                                 "MIBO_DOSBOX_CONF_PER_FOLDER", "MIBO_FULLSCREEN"})
      unsetenv(variable);
    dos_init();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::string at(const char* name) const { return (root_ / name).string(); }

  // The drive map A:, C:, D:, E: and Z: = /, with extra entries after it.
  void map(const std::string& extra) {
    std::string drives = "A=" + at("a") + ";C=" + at("c") + ";D=" + at("d") + ";E=" + at("e 50%") + ";Z=/" + extra;
    setenv("MIBO_DRIVES", drives.c_str(), 1);
    dos_init();
  }
  void enter(const char* directory) {
    dos_setdisk(directory[0] - 'a');
    ASSERT_EQ(dos_chdir(directory), 0) << directory;
  }

  fs::path root_;
};

TEST_F(DosboxPlan, MountsTheMapAndRunsTheProgramFromItsDirectory) {
  DosboxStart start;
  std::string problem;
  ASSERT_TRUE(dosbox_plan("probe", "/x 50%", false, &start, &problem)) << problem;
  EXPECT_EQ(start.dosbox, at("dosbox"));
  EXPECT_EQ(start.autoexec,
            "@echo off\r\n"
            "mount -u A >NUL\r\nmount A \"" +
                at("a") +
                "\" -t floppy >NUL\r\n"
                "mount -u C >NUL\r\nmount C \"" +
                at("c") +
                "\" >NUL\r\n"
                "mount -u D >NUL\r\nmount D \"" +
                at("d") +
                "\" >NUL\r\n"
                "mount -u E >NUL\r\nmount E \"" +
                at("e 50%%") +
                "\" >NUL\r\n"
                "D:\r\ncd \\GAMES\\TEST\r\nD:\\GAMES\\TEST\\PROBE.COM /x 50%%\r\nexit\r\n");
  EXPECT_EQ(start.arguments, std::vector<std::string>{"-userconf"});

  // A batch file is called, so that DOSBox's exit still follows it; it may
  // redirect, as the command interpreter lets it.
  ASSERT_TRUE(dosbox_plan("go.bat", "1 >nul", true, &start, &problem)) << problem;
  EXPECT_NE(start.autoexec.find("\r\ncall D:\\GAMES\\TEST\\GO.BAT 1 >nul\r\nexit\r\n"), std::string::npos)
      << start.autoexec;
}

TEST_F(DosboxPlan, TheUsersSettingsComeInDosboxsOrderAndFullScreenFollowsTheMenu) {
  DosboxStart start;
  std::string problem;
  setenv("MIBO_DOSBOX_CONF", at("global.conf").c_str(), 1);
  ASSERT_TRUE(dosbox_plan("probe.com", "", false, &start, &problem)) << problem;
  EXPECT_EQ(start.arguments, (std::vector<std::string>{"-userconf", "-conf", at("global.conf")}))
      << "the folder's own file only when asked for";
  setenv("MIBO_DOSBOX_CONF_PER_FOLDER", "on", 1);
  setenv("MIBO_FULLSCREEN", "on", 1);  // no window here: the setting holds
  ASSERT_TRUE(dosbox_plan("probe.com", "", false, &start, &problem)) << problem;
  EXPECT_EQ(start.arguments, (std::vector<std::string>{"-userconf", "-conf", at("global.conf"), "-conf",
                                                       at("d/GAMES/TEST/dosbox.conf"), "-fullscreen"}));
  EXPECT_NE(start.autoexec.find("\r\nD:\\GAMES\\TEST\\PROBE.COM\r\nexit"), std::string::npos) << "no tail";
}

TEST_F(DosboxPlan, RefusesWhatDosboxCannotRunAndSaysWhy) {
  std::string deep = at("a");
  while (deep.size() <= 238) deep += "/" + std::string(40, 'f');
  struct Case {
    const char* what;
    const char* program;
    const char* tail;
    std::string drives;     // entries added to the map
    const char* directory;  // the item's directory, made current
    const char* dosbox_path;
    std::string said;
  } cases[] = {
      {"DOSBox missing", "probe", "", "", "d:\\games\\test", "/nonexistent/dosbox", "install the package dosbox"},
      {"a long name DOSBox would see as the host's", "longname1.com", "", "", "d:\\games\\test", nullptr,
       "LONGNAME1.COM is not a DOS name"},
      {"the directory on Z:", "probe.com", "", "", "z:\\", nullptr, "drive Z:, which is DOSBox's own"},
      {"a drive whose folder is gone", "probe", "", ";F=" + at("gone"), "d:\\games\\test", nullptr,
       "drive F: (" + at("gone") + ") cannot be mounted"},
      {"a drive with a double quote", "probe", "", ";G=" + at("a") + "/\"q\"", "d:\\games\\test", nullptr,
       "cannot be mounted in DOSBox: its folder's name holds a double quote"},
      {"a drive folder longer than DOSBox mounts", "probe", "", ";H=" + deep, "d:\\games\\test", nullptr,
       "its folder's name is too long"},
      {"a redirection in a program's tail", "probe", "a >b", "", "d:\\games\\test", nullptr, "as a redirection"},
      {"a tail longer than DOS holds", "probe", nullptr, "", "d:\\games\\test", nullptr, "126 bytes"},
  };
  fs::create_directories(root_ / "a" / "\"q\"");
  fs::create_directories(deep);
  std::string long_tail(127, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map(c.drives);
    if (std::string(c.directory) == "z:\\") {
      std::string z = "z:" + at("d/games/test");  // Z: is the host's root
      std::replace(z.begin(), z.end(), '/', '\\');
      enter(z.c_str());
    } else {
      enter(c.directory);
    }
    if (c.dosbox_path != nullptr) setenv("MIBO_DOSBOX_PATH", c.dosbox_path, 1);
    DosboxStart start;
    std::string problem;
    EXPECT_FALSE(dosbox_plan(c.program, c.tail != nullptr ? c.tail : long_tail.c_str(), false, &start, &problem));
    EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    setenv("MIBO_DOSBOX_PATH", at("dosbox").c_str(), 1);
  }
}

// A working directory with a long name is shown to DOSBox through a view of
// links named by the DOS names; the view's last link is the folder itself,
// so the game writes into its own folder.
TEST_F(DosboxPlan, LongFolderNamesReachDosboxThroughAViewOfTheirShortNames) {
  setenv("TMPDIR", root_.c_str(), 1);
  enter("d:\\long folder");
  DosboxStart start;
  std::string problem;
  ASSERT_TRUE(dosbox_plan("x", "", false, &start, &problem)) << problem;
  std::string view = dosbox_view_folder();
  EXPECT_NE(start.autoexec.find("mount D \"" + view + "/drive\" >NUL\r\n"), std::string::npos) << start.autoexec;
  EXPECT_NE(start.autoexec.find("D:\r\ncd \\LONGFO~1\r\nD:\\LONGFO~1\\X.COM\r\nexit\r\n"), std::string::npos)
      << start.autoexec;
  ASSERT_EQ(dosbox_make_view(start.view), 0) << std::strerror(errno);
  EXPECT_EQ(fs::read_symlink(view + "/drive/LONGFO~1"), root_ / "d/Long Folder");
  EXPECT_EQ(fs::read_symlink(view + "/drive/GAMES"), root_ / "d/GAMES");
  // Below the working directory DOSBox sees the host's names.
  std::ofstream(root_ / "d/Long Folder/LONGNAME1.COM") << "x";
  EXPECT_FALSE(dosbox_plan("longname1.com", "", false, &start, &problem));
  EXPECT_NE(problem.find("LONGNAME1.COM is not a DOS name"), std::string::npos) << problem;
  // A view of a start whose process has ended goes at the next start.
  fs::create_directories(fs::path(view).parent_path() / "view-999999999");
  ASSERT_TRUE(dosbox_plan("x", "", false, &start, &problem)) << problem;
  ASSERT_EQ(dosbox_make_view(start.view), 0);
  EXPECT_FALSE(fs::exists(fs::path(view).parent_path() / "view-999999999"));
  EXPECT_TRUE(fs::is_symlink(view + "/drive/LONGFO~1"));
}

// The discs beside a game go into the CD drive: the first letter the map
// leaves free, or cd_drive, whose drive of the map then stays unmounted.
TEST_F(DosboxPlan, CdImagesBesideTheGameAreMountedAtTheCdDrive) {
  setenv("TMPDIR", root_.c_str(), 1);
  for (const char* name : {"d/GAMES/TEST/Disc 2.cue", "d/GAMES/TEST/Disc 2 track.bin", "d/GAMES/TEST/DISC1.ISO"})
    std::ofstream(root_ / name) << "x";
  std::ofstream(root_ / "d/GAMES/TEST/Disc 2.cue") << "FILE \"disc 2 TRACK.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n";
  DosboxStart start;
  std::string problem;
  ASSERT_TRUE(dosbox_plan("probe", "", false, &start, &problem)) << problem;
  std::string view = dosbox_view_folder();
  EXPECT_NE(start.autoexec.find("mount -u F >NUL\r\nimgmount F \"" + view + "/cd1/DISC.ISO\" \"" + view +
                                "/cd2/DISC.CUE\" -t cdrom >NUL\r\n"),
            std::string::npos)
      << "in byte order of the names: " << start.autoexec;
  ASSERT_EQ(dosbox_make_view(start.view), 0);
  EXPECT_EQ(fs::read_symlink(view + "/cd1/DISC.ISO"), root_ / "d/GAMES/TEST/DISC1.ISO");
  EXPECT_EQ(fs::read_symlink(view + "/cd2/disc 2 TRACK.bin"), root_ / "d/GAMES/TEST/Disc 2 track.bin");

  setenv("MIBO_CD_DRIVE", "e", 1);
  ASSERT_TRUE(dosbox_plan("probe", "", false, &start, &problem)) << problem;
  EXPECT_EQ(start.autoexec.find("\nmount E \""), std::string::npos) << "E: of the map stays out for the run";
  EXPECT_NE(start.autoexec.find("imgmount E "), std::string::npos);
  setenv("MIBO_CD_DRIVE", "D", 1);
  EXPECT_FALSE(dosbox_plan("probe", "", false, &start, &problem));
  EXPECT_NE(problem.find("the game lives on D: itself"), std::string::npos) << problem;

  unsetenv("MIBO_CD_DRIVE");
  std::ofstream(root_ / "d/GAMES/TEST/Disc 2.cue") << "FILE \"gone.bin\" BINARY\r\n";
  EXPECT_FALSE(dosbox_plan("probe", "", false, &start, &problem));
  EXPECT_NE(problem.find("names gone.bin, which is not beside it"), std::string::npos) << problem;
}

TEST_F(DosboxPlan, OnlyTheWordDosboxSelectsTheRunnerAndHostProgramsStayOnTheHost) {
  for (auto [value, selected] :
       {std::pair{"dosbox", true}, {"/usr/bin/dosbox", false}, {"DOSBOX", false}, {"", false}}) {
    setenv("MIBO_DOS_RUNNER", value, 1);
    EXPECT_EQ(dos_runner(nullptr) == DosRunner::dosbox, selected) << value;
  }
  unsetenv("MIBO_DOS_RUNNER");
  std::ofstream(root_ / "d/GAMES/TEST/tool") << "#!/bin/sh\n";
  fs::permissions(root_ / "d/GAMES/TEST/tool", fs::perms::owner_all);
  EXPECT_TRUE(dosbox_takes("probe"));
  EXPECT_TRUE(dosbox_takes("probe.com"));
  EXPECT_FALSE(dosbox_takes("tool")) << "a host program";
  EXPECT_FALSE(dosbox_takes("gone"));
}

}  // namespace
