// The settings: mibo.conf's good and bad lines, the same checks on the
// environment, the environment winning over the file, the drive map that
// results and the file written on the first start.
#include "settings/config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every variable a test may touch is unset for the test and put back after it.
class ConfigTest : public testing::Test {
 protected:
  // The folder comes first, because the values set at the end point into it. Each variable is
  // saved before it is unset, and HOME and MIBO_CONFIG, both in the list, get their test values
  // only after that.
  void SetUp() override {
    // mkdtemp writes the final name over the six X's in place, so it needs a writable string and
    // gets pattern.data().
    std::string pattern = (fs::temp_directory_path() / "mibo-config-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    // A name may stand in this list only once. A second entry would be saved after the first had
    // unset the variable, and TearDown would then unset it again after restoring it.
    names_ = {"MIBO_CONFIG", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    for (const Setting& setting : settings_table()) names_.push_back(setting.variable);
    for (const std::string& name : names_) {
      const char* value = std::getenv(name.c_str());
      // nullopt means the variable was not set at all, which is kept apart from set but empty, so
      // that TearDown can restore either state.
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name.c_str());
    }
    // With HOME in the test folder, ~/games in a [drives] line means the games folder made below.
    // It has to exist, since config_load refuses a drive line whose folder does not.
    setenv("HOME", folder_.c_str(), 1);
    setenv("MIBO_CONFIG", file().c_str(), 1);
    fs::create_directories(folder_ / "games");
    config_reset();
  }
  // Loading puts settings into the environment, so variables that were unset before the test are
  // unset again here, or they would leak into the next test and win over its file.
  void TearDown() override {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (saved_[i])
        setenv(names_[i].c_str(), saved_[i]->c_str(), 1);
      else
        unsetenv(names_[i].c_str());
    }
    config_reset();
    fs::remove_all(folder_);
  }

  fs::path file() const { return folder_ / "mibo.conf"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next load. Binary mode and the string's own length let a NUL byte through unchanged.
  void write_file(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }

  // config_load's status, with what it said on standard error.
  int load(std::string* said) {
    // The environment is left as the caller made it, so a variable set before the call takes part
    // in the load, and so does one an earlier load left behind.
    config_reset();
    testing::internal::CaptureStderr();
    // The name given here heads the messages about variables ("mibotest: MIBO_SCALE=..."), while
    // those about the file begin with its path.
    int status = config_load("mibotest");
    *said = testing::internal::GetCapturedStderr();
    return status;
  }

  fs::path folder_;
  std::vector<std::string> names_;
  // Runs parallel to names_: saved_[i] is the old value of names_[i], so the two must grow
  // together.
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(ConfigTest, BadLinesAreNamedWithTheirNumberAndStopTheStart) {
  struct Case {
    std::string text;
    std::string said;  // after "FILE:"
  };
  const Case cases[] = {
      {"[mibo]\ncolour = red\n", "2: \"colour\" is not a setting of [mibo]"},
      {"[mibo]\nscale = 17\n", "2: scale = 17: not a whole number from 1 to 16"},
      {"[mibo]\nscale = 0\n", "2: scale = 0: not a whole number from 1 to 16"},
      {"[mibo]\nscale = 3x\n", "2: scale = 3x: not a whole number from 1 to 16"},
      {"[mibo]\nscale = 4294967298\n", "2: scale = 4294967298: not a whole number from 1 to 16"},
      {"[mibo]\nscale = +2\n", "2: scale = +2: not a whole number from 1 to 16"},
      {"[mibo]\nfar_heap = -1\n", "2: far_heap = -1: not a whole number of bytes from 0 to 1048576"},
      {"[mibo]\nadapter = mda\n", "2: adapter = mda: not an adapter: vga, ega, cga or hercules"},
      {"[mibo]\nmouse = serial\n", "2: mouse = serial: neither driver nor none"},
      {"[mibo]\nfullscreen = maybe\n",
       "2: fullscreen = maybe: neither on nor off (on, off, yes, no, true, false, 1, 0)"},
      {"[mibo]\naspect = wide\n", "2: aspect = wide: not an aspect: 4:3 or square"},
      {"[mibo]\ncom1 = ttyS0\n", "2: com1 = ttyS0: not the full path of a device, such as /dev/ttyS0"},
      {"[drives]\n1 = /\n", "2: \"1\" is not a drive letter (A to Z)"},
      {"[drives]\ncd = /\n", "2: \"cd\" is not a drive letter (A to Z)"},
      {"[drives]\nc = /no/such/folder\n", "2: c = /no/such/folder: no such folder"},
      {"[drives]\nc = games\n", "2: c = games: not a full path (/... or ~/...)"},
      {"[drives]\nc = /etc/passwd\n", "2: c = /etc/passwd: not a folder"},
      {"scale = 2\n", "1: \"scale\" before any [drives] or [mibo]"},
      {"[display]\nscale = 2\n", "2: [display] is not a section (drives or mibo)"},
      {"[mibo]\nscale\n", "2: neither KEY = VALUE nor [SECTION]"},
      {"[mibo\n", "1: neither KEY = VALUE nor [SECTION]"},
      // Comments and blank lines count; the first wrong line is the one named,
      // whether inih or the check found it.
      {"# mine\n\n[mibo]\n; more\nscale = 2\nadapter = vga\nmouse = no\n", "7: mouse = no: neither driver nor none"},
      {"[mibo]\nscale = 99\nno equals sign\n", "2: scale = 99: not a whole number from 1 to 16"},
      {"[mibo]\nno equals sign\nscale = 99\n", "2: neither KEY = VALUE nor [SECTION]"},
      {"[mibo]\ndos_runner = " + std::string(5000, 'x') + "\n", "2: longer than 4096 characters"},
      {"[mibo]\nadapter = v" + std::string("\0", 1) + "ga\n", "2: a NUL byte in the line"},
      {"[mibo]\nadapter = " + std::string(100, 'q') + "\n",
       "2: adapter = " + std::string(40, 'q') + "...: not an adapter: vga, ega, cga or hercules"},
  };
  for (const Case& c : cases) {
    write_file(c.text);
    std::string said;
    EXPECT_EQ(load(&said), EXIT_CONFIG) << c.text;
    // The whole output is compared, so a file with two wrong lines must give one message only, the
    // one for the earlier line.
    EXPECT_EQ(said, file().string() + ":" + c.said + "\n") << c.text;
    EXPECT_EQ(std::getenv("MIBO_SCALE"), nullptr) << "nothing is taken from a bad file";
  }
}

TEST_F(ConfigTest, GoodLinesBecomeTheSettings) {
  // The text mixes forms that must all be accepted: a UTF-8 byte order mark, section names and
  // keys in either case, a quoted folder, a comment after a value and a key with an empty value.
  write_file(
      "\xEF\xBB\xBF# written by hand\n"
      "[Drives]\n"
      "c = ~/games\n"
      "D = \"" +
      folder_.string() +
      "/\"\n"
      "[mibo]\n"
      "scale = 2\n"
      "Scale = 3   ; a later line wins\n"
      "far_heap = 0\n"
      "adapter = EGA\n"
      "fullscreen = yes\n"
      "com2 =\n");
  std::string said;
  ASSERT_EQ(load(&said), 0) << said;
  EXPECT_EQ(said, "");
  EXPECT_STREQ(std::getenv("MIBO_SCALE"), "3");
  EXPECT_STREQ(std::getenv("MIBO_FAR_HEAP"), "0");
  // The check ignores case but the value is passed on as written, so readers of the variable have
  // to accept EGA as well as ega.
  EXPECT_STREQ(std::getenv("MIBO_ADAPTER"), "EGA");
  EXPECT_EQ(std::getenv("MIBO_COM2"), nullptr);  // written out without a value: unset
  // The fallback given is false, so true can only come from the file's "yes".
  EXPECT_TRUE(setting_flag("MIBO_FULLSCREEN", false));
  std::vector<DriveEntry> drives = drive_map();
  // An assertion that ends the test, since the lines below index three entries.
  ASSERT_EQ(drives.size(), 3u);
  EXPECT_EQ(drives[0].letter, 'C');
  EXPECT_EQ(drives[0].folder, (folder_ / "games").string());
  EXPECT_EQ(drives[1].letter, 'D');
  // The quotes are gone but the slash at the end of the folder stays.
  EXPECT_EQ(drives[1].folder, folder_.string() + "/");
  EXPECT_EQ(drives[2].letter, 'Z');  // kept from the defaults
}

// Lines of [drives] change the default map (C: under the data folder, D: the
// home, Z: the root) letter by letter; a letter with nothing after it goes.
TEST_F(ConfigTest, DriveLinesAddReplaceAndRemoveLettersOfTheDefaults) {
  setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  const std::string c = (folder_ / "data/mibo/c").string(), home = folder_.string(),
                    games = (folder_ / "games").string();
  struct Case {
    std::string lines;
    std::string map;  // the letters and folders that result, as MIBO_DRIVES gives them
  };
  // A replaced letter keeps its place (D stays between C and Z), and a new one goes after Z. Each
  // entry ends in a semicolon. With every letter removed the value is a lone ";" and not empty,
  // because an empty variable counts as unset and would bring the defaults back.
  const Case cases[] = {
      {"E = /tmp\n", "C=" + c + ";D=" + home + ";Z=/;E=/tmp;"},
      {"d = ~/games\n", "C=" + c + ";D=" + games + ";Z=/;"},
      {"Z =\n", "C=" + c + ";D=" + home + ";"},
      {"Q =\n", "C=" + c + ";D=" + home + ";Z=/;"},  // a letter not mapped: nothing to remove
      {"E = /tmp\nE =\nE = ~\n", "C=" + c + ";D=" + home + ";Z=/;E=" + home + ";"},  // a later line wins
      {"C =\nD =\nZ =\n", ";"},                                                      // no drive at all
  };
  for (const Case& k : cases) {
    write_file("[drives]\n" + k.lines);
    // The load before left its map in MIBO_DRIVES, and the environment wins over the file, so
    // without this each case would see the first one's map.
    unsetenv("MIBO_DRIVES");
    std::string said;
    ASSERT_EQ(load(&said), 0) << k.lines << said;
    ASSERT_NE(std::getenv("MIBO_DRIVES"), nullptr) << k.lines;
    EXPECT_EQ(std::string(std::getenv("MIBO_DRIVES")), k.map) << k.lines;
  }
  // Reads the map left by the last case, so the case that removes every letter has to stay last in
  // the table.
  EXPECT_TRUE(drive_map().empty()) << "the last case removed every drive";
  unsetenv("MIBO_DRIVES");
}

TEST_F(ConfigTest, TheEnvironmentWinsOverTheFile) {
  fs::create_directories(folder_ / "env");
  write_file("[drives]\nc = ~/games\n[mibo]\nscale = 2\nadapter = ega\n");
  setenv("MIBO_SCALE", "5", 1);
  setenv("MIBO_ADAPTER", "", 1);  // empty counts as unset
  // Unlike [drives] lines, which change the defaults letter by letter, this variable replaces the
  // whole map: only E is left below, without the file's C or the default D and Z.
  setenv("MIBO_DRIVES", ("E=" + (folder_ / "env").string()).c_str(), 1);
  std::string said;
  ASSERT_EQ(load(&said), 0) << said;
  EXPECT_STREQ(std::getenv("MIBO_SCALE"), "5");
  EXPECT_STREQ(std::getenv("MIBO_ADAPTER"), "ega");
  std::vector<DriveEntry> drives = drive_map();
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].letter, 'E');

  // A bad line stays bad when the environment overrides it.
  write_file("[mibo]\nscale = 99\n");
  // MIBO_SCALE is still 5 here, so the failure comes from the file's 99 although that value would
  // not have been used.
  EXPECT_EQ(load(&said), EXIT_CONFIG);
}

TEST_F(ConfigTest, BadVariablesAreNamedAndStopTheStart) {
  struct Case {
    const char* variable;
    std::string value;
    std::string said;  // after "mibotest: VARIABLE=VALUE: "
  };
  // For a map with several entries only the faulty one is quoted: "C=/;1=/" is reported as "1=/".
  const Case cases[] = {
      {"MIBO_SCALE", "3x", "not a whole number from 1 to 16"},
      {"MIBO_SCALE", "4294967298", "not a whole number from 1 to 16"},
      {"MIBO_FAR_HEAP", "lots", "not a whole number of bytes from 0 to 1048576"},
      {"MIBO_ADAPTER", "nonsense", "not an adapter: vga, ega, cga or hercules"},
      {"MIBO_HOST", "windows", "not a host: window or script"},
      {"MIBO_MOUSE", "yes", "neither driver nor none"},
      {"MIBO_DRIVES", "garbage", "\"garbage\" is not LETTER=FOLDER"},
      {"MIBO_DRIVES", "C=/;1=/", "\"1=/\" is not LETTER=FOLDER"},
      {"MIBO_DRIVES", "C=/no/such", "drive C: /no/such is not a folder"},
      {"MIBO_COM1", "COM1", "not the full path of a device, such as /dev/ttyS0"},
  };
  // What is echoed stays on one line.
  setenv("MIBO_ADAPTER", "v\nga", 1);
  std::string said_once;
  EXPECT_EQ(load(&said_once), EXIT_CONFIG);
  // The line break inside the value is shown as a question mark.
  EXPECT_EQ(said_once, "mibotest: MIBO_ADAPTER=v?ga: not an adapter: vga, ega, cga or hercules\n");
  unsetenv("MIBO_ADAPTER");
  for (const Case& c : cases) {
    setenv(c.variable, c.value.c_str(), 1);
    std::string said;
    EXPECT_EQ(load(&said), EXIT_CONFIG) << c.variable << "=" << c.value;
    EXPECT_EQ(said, "mibotest: " + std::string(c.variable) + "=" + c.value + ": " + c.said + "\n");
    // The bad value is still in the environment at this point; setting_text checks it again and
    // gives null.
    EXPECT_EQ(setting_text(c.variable), nullptr) << "a reader never sees a bad value";
    // Leaves one bad variable at a time, so that the exact message expected belongs to this case
    // alone.
    unsetenv(c.variable);
  }
  setenv("MIBO_DRIVES", "C=/;;z=/tmp;", 1);  // empty entries are nothing
  std::string said;
  EXPECT_EQ(load(&said), 0) << said;
}

TEST_F(ConfigTest, WithoutAMapTheDrivesAreTheUsersOwnPc) {
  setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  // The default map has no semicolon after its last entry, unlike the map a load builds from
  // [drives] lines.
  EXPECT_EQ(default_drive_map(), "C=" + (folder_ / "data/mibo/c").string() + ";D=" + folder_.string() + ";Z=/");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(user_pc_folder(), (folder_ / ".local/share/mibo").string());
  setenv("XDG_DATA_HOME", "relative", 1);  // not a full path: not taken
  EXPECT_EQ(user_pc_folder(), (folder_ / ".local/share/mibo").string());
  // No load has run and MIBO_DRIVES is unset, so this is the default map, built from HOME because
  // the relative XDG_DATA_HOME is passed over.
  std::vector<DriveEntry> drives = drive_map();
  ASSERT_EQ(drives.size(), 3u);
  EXPECT_EQ(drives[0].folder, (folder_ / ".local/share/mibo/c").string());
  EXPECT_NE(drives[0].folder, folder_.string()) << "C: is never the home folder itself";

  // SetUp's MIBO_CONFIG names the file outright, so it has to go before the path can be worked out
  // from XDG_CONFIG_HOME and then from HOME.
  unsetenv("MIBO_CONFIG");
  setenv("XDG_CONFIG_HOME", (folder_ / "conf").c_str(), 1);
  EXPECT_EQ(config_path(), (folder_ / "conf/mibo/mibo.conf").string());
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(config_path(), (folder_ / ".config/mibo/mibo.conf").string());

  // A relative home folder is none: nothing is made under the working folder.
  unsetenv("XDG_DATA_HOME");
  // C: and D: both rest on the home folder, so without a usable one only Z: is left, and the two
  // paths come back empty.
  for (const char* home : {"relative/home", ""}) {
    setenv("HOME", home, 1);
    EXPECT_EQ(user_pc_folder(), "") << home;
    EXPECT_EQ(config_path(), "") << home;
    EXPECT_EQ(default_drive_map(), "Z=/") << home;
  }
}

TEST_F(ConfigTest, AMissingFileIsNoSettingsButOneThatCannotBeReadIsBad) {
  std::string said;
  EXPECT_EQ(load(&said), 0);  // the first start, before the file is written
  // A folder in the file's place cannot be read as a file by any user, root included, which a file
  // without read permission would not ensure.
  fs::create_directories(file());
  EXPECT_EQ(load(&said), EXIT_CONFIG);
  // The fault is the file's as a whole, so no line number follows the path.
  EXPECT_EQ(said, file().string() + ": not a file that can be read\n");
  // A path over the system's limit says so.
  std::string long_path = "/" + std::string(5000, 'a') + "/mibo.conf";
  setenv("MIBO_CONFIG", long_path.c_str(), 1);
  EXPECT_EQ(load(&said), EXIT_CONFIG);
  EXPECT_EQ(said, long_path + ": File name too long\n");
}

TEST_F(ConfigTest, TheWrittenFileHoldsEverySettingCommentedAndKeepsAUsersFile) {
  // Neither new nor new/mibo exists yet, so the write has to make both folders.
  fs::path path = folder_ / "new" / "mibo" / "mibo.conf";
  ASSERT_EQ(config_write_default(path.c_str()), 0);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  for (const Setting& setting : settings_table()) {
    // A setting without a key has no line of its own to look for, and a string cannot be built
    // from a null pointer.
    if (setting.key == nullptr) continue;
    EXPECT_NE(text.str().find("\n# " + std::string(setting.key) + " =\n"), std::string::npos) << setting.key;
  }
  EXPECT_NE(text.str().find("\n# D = " + folder_.string() + "\n"), std::string::npos);
  // This is mode 0644: the owner may write, everyone may read. The mask drops the special bits
  // before the comparison.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

  // As written it sets nothing, and every line it holds is one the check takes.
  setenv("MIBO_CONFIG", path.c_str(), 1);
  std::string said;
  EXPECT_EQ(load(&said), 0) << said;
  EXPECT_EQ(std::getenv("MIBO_SCALE"), nullptr);
  // Once uncommented, the C line is an explicit one, and its folder must exist for the load to
  // accept it.
  fs::create_directories(folder_ / ".local/share/mibo/c");
  // Only lines of the form "# word =" lose their mark, so "# D = /folder" becomes "D = /folder"
  // while explanatory comments stay. The match takes the line break before a line and not the one
  // after it, so neighbouring lines are all changed.
  std::string uncommented = std::regex_replace(text.str(), std::regex("\n# (\\w+ =)"), "\n$1");
  std::ofstream(path) << uncommented;
  EXPECT_EQ(load(&said), 0) << said << uncommented;

  // A file that is there is never replaced.
  std::ofstream(path) << "[mibo]\nscale = 2\n";
  // The three results are 0 for a file written, 1 for one already there and -1 for a failure.
  EXPECT_EQ(config_write_default(path.c_str()), 1);
  std::ifstream again(path);
  std::stringstream kept;
  kept << again.rdbuf();
  EXPECT_EQ(kept.str(), "[mibo]\nscale = 2\n");
  // One entry in the folder means that neither write left a temporary file beside mibo.conf.
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);

  // Folders cannot be made under /proc, even by root, so this fails whoever runs the test.
  EXPECT_EQ(config_write_default("/proc/no/such/mibo.conf"), -1);
  EXPECT_EQ(config_write_default(""), -1);  // no home folder: nothing written anywhere
}

}  // namespace
