// The script host as programs meet it: pc_probe runs under scripts, and its
// output, exit status, snapshots and the kept place are checked.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProbeRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mibo-script-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void write_script(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  // Runs pc_probe under the script host with the script name (and an argument).
  ProbeRun run(const std::string& script, const std::string& argument = "", const std::string& env = "") {
    fs::path out = folder_ / "out.txt";
    fs::path err = folder_ / "err.txt";
    std::string command = "MIBO_HOST=script MIBO_SCRIPT='" + (folder_ / script).string() + "' " + env + " '" +
                          PC_PROBE + "' " + argument + " >'" + out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    ProbeRun result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_text(out);
    result.err = read_text(err);
    return result;
  }

  ProbeRun run_text(const std::string& text, const std::string& argument = "") {
    write_script("s.txt", text);
    return run("s.txt", argument);
  }

  fs::path folder_;
};

// The lines of the output that start with prefix.
std::vector<std::string> lines_with(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

TEST_F(ScriptHostTest, KeysReachTheProgramWithTheirShiftFlags) {
  ProbeRun r = run_text(
      "# keys and typed text\n"
      "key Enter\n"
      "key LShift-Space   # the Hangul switch\n"
      "caps on\n"
      "type aB\n"
      "key #\n"
      "key Esc\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> keys = lines_with(r.out, "key ");
  std::vector<std::string> expected = {"key 1C0D flags 00", "key 3920 flags 02", "key 1E61 flags 42",
                                       "key 3042 flags 40", "key 0423 flags 42", "key 011B flags 40"};
  EXPECT_EQ(keys, expected);
}

// A paste line types Ctrl-V, one step, whatever its text.
TEST_F(ScriptHostTest, PasteTypesCtrlV) {
  ProbeRun r = run_text("paste C:\\\\games\\t☎ # not a comment\nkey Esc\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_with(r.out, "key "), (std::vector<std::string>{"key 2F16 flags 04", "key 011B flags 00"}));
}

TEST_F(ScriptHostTest, LinesItDoesNotUnderstandStopTheScriptWithTheirLineNumber) {
  const char* bad_lines[] = {"jump 3",   "key Foo",   "key Ctrl-1", "press middle 1 2", "click left 1",
                             "move 1 x", "wait soon", "wait -5",    "caps maybe",       "snap",
                             "type",     "key",       "paste a\\q", "paste \\x4"};
  for (const char* bad : bad_lines) {
    ProbeRun r = run_text(std::string("key a\n\n") + bad + "\nkey Esc\n");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("s.txt:3:"), std::string::npos) << bad << ": " << r.err;
    EXPECT_EQ(r.out, "") << bad;  // nothing of the script was run
  }
}

// A control character inside a line is an error on its line; a tab and the
// CR of a CR LF line end are not.
TEST_F(ScriptHostTest, ControlCharactersInALineAreErrors) {
  const std::string bad_lines[] = {std::string("key a\0b", 7),
                                   std::string("type ab\0", 8),
                                   "\vtype x",
                                   "key\va",
                                   "type a\x1b[A",
                                   "key a\rkey b",
                                   "key \x7f",
                                   "# a\x01 comment"};
  for (const std::string& bad : bad_lines) {
    ProbeRun r = run_text("key a\r\n\n" + bad + "\nkey Esc\n");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("s.txt:3: error: control character"), std::string::npos) << bad << ": " << r.err;
    EXPECT_EQ(r.out, "") << bad;
  }
  ProbeRun r = run_text("key\ta\r\n\ttype b\r\nkey Tab\t# a\tcomment\r\nkey Esc\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected = {"key 1E61 flags 00", "key 3062 flags 00", "key 0F09 flags 00",
                                       "key 011B flags 00"};
  EXPECT_EQ(lines_with(r.out, "key "), expected);
}

// Errors echo at most 40 characters of a name; a directory or a file that
// never ends is refused as a whole with status 2.
TEST_F(ScriptHostTest, HugeNamesAndFilesThatAreNoScripts) {
  std::string name(10 << 20, 'x');
  for (const std::string& line : {"key " + name, name, "press " + name + " 1 2"}) {
    ProbeRun r = run_text("key a\n" + line + "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("s.txt:2: error: "), std::string::npos);
    EXPECT_NE(r.err.find("\"" + std::string(40, 'x') + "...\""), std::string::npos);
    EXPECT_LT(r.err.size(), 200u);
  }
  fs::create_directory(folder_ / "folder");
  ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0600), 0);  // no writer: a reader that waits would wait for ever
  for (const std::string& script :
       {(folder_ / "folder").string(), std::string("/dev/zero"), (folder_ / "fifo").string()}) {
    ProbeRun r = run(script);
    EXPECT_EQ(r.status, 2) << script;
    EXPECT_NE(r.err.find(script + ": error: "), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << script;
  }
}

TEST_F(ScriptHostTest, RunningOutOfScriptEndsTheProgramWithStatus3) {
  ProbeRun r = run_text("key a\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("ran out"), std::string::npos) << r.err;
  EXPECT_EQ(lines_with(r.out, "key ").size(), 1u);
}

TEST_F(ScriptHostTest, APressIsSeenBeforeItsRelease) {
  // 'w' busy-waits on the event record while asking the driver for the
  // position; the click's release must come only after the press was seen.
  ProbeRun r = run_text("key w\nclick left 100 50\nkey Esc\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> seen = lines_with(r.out, "seen ");
  std::vector<std::string> expected = {"seen 2", "seen 4"};
  EXPECT_EQ(seen, expected);
  std::vector<std::string> mouse = lines_with(r.out, "mouse ");
  std::vector<std::string> events = {"mouse driver FFFF", "mouse 2 1 100 50", "mouse 4 0 100 50"};
  EXPECT_EQ(mouse, events);
}

TEST_F(ScriptHostTest, RightButtonAndMoves) {
  ProbeRun r = run_text("move 700 -3\npress right 10 10\nrelease right 20 30\nkey Esc\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> mouse = lines_with(r.out, "mouse ");
  std::vector<std::string> events = {"mouse driver FFFF", "mouse 8 2 10 10", "mouse 16 0 20 30"};
  EXPECT_EQ(mouse, events);
}

TEST_F(ScriptHostTest, WaitAdvancesTheTickCount) {
  ProbeRun r = run_text("key t\nwait 1000\nkey t\nkey Esc\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> ticks = lines_with(r.out, "ticks ");
  ASSERT_EQ(ticks.size(), 2u);
  long first = std::stol(ticks[0].substr(6));
  long second = std::stol(ticks[1].substr(6));
  // 1000 ms are 18.2 ticks; the polls in between add a few milliseconds.
  EXPECT_GE(second - first, 18);
  EXPECT_LE(second - first, 19);
}

// Reads a PNG as RGB; false when it is not one.
bool read_png(const fs::path& path, png_uint_32* width, png_uint_32* height, std::vector<uint8_t>* rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb->resize(PNG_IMAGE_SIZE(image));
  *width = image.width;
  *height = image.height;
  return png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr) != 0;
}

uint32_t pixel_at(const std::vector<uint8_t>& rgb, int x, int y) {
  size_t at = (static_cast<size_t>(y) * 640 + x) * 3;
  return uint32_t(rgb[at]) << 16 | uint32_t(rgb[at + 1]) << 8 | rgb[at + 2];
}

TEST_F(ScriptHostTest, TheSameScriptGivesTheSamePngByteForByte) {
  write_script("s.txt", "key d\nsnap shot.png\nkey Esc\n");
  ProbeRun first = run("s.txt");
  ASSERT_EQ(first.status, 0) << first.err;
  fs::rename(folder_ / "shot.png", folder_ / "first.png");
  ProbeRun second = run("s.txt");
  ASSERT_EQ(second.status, 0) << second.err;
  std::string a = read_text(folder_ / "first.png");
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, read_text(folder_ / "shot.png"));
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(read_png(folder_ / "shot.png", &width, &height, &rgb));
  EXPECT_EQ(width, 640u);
  EXPECT_EQ(height, 480u);
  EXPECT_EQ(pixel_at(rgb, 45, 479), 0x0000AAu);  // band 1: blue
  EXPECT_EQ(pixel_at(rgb, 639, 0), 0xFFFFFFu);   // band 15: white
}

TEST_F(ScriptHostTest, AnEgaScreenIsPaddedWithBlack) {
  ProbeRun r = run_text("key d\nsnap ega.png\nkey Esc\n", "ega");
  ASSERT_EQ(r.status, 0) << r.err;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(read_png(folder_ / "ega.png", &width, &height, &rgb));
  EXPECT_EQ(height, 480u);
  EXPECT_EQ(pixel_at(rgb, 639, 349), 0xFFFFFFu);
  EXPECT_EQ(pixel_at(rgb, 639, 350), 0x000000u);
}

TEST_F(ScriptHostTest, ASnapThatCannotBeWrittenEndsWithStatus4) {
  ProbeRun r = run_text("snap no-such-folder/x.png\nkey Esc\n");
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("s.txt:1:"), std::string::npos) << r.err;
}

TEST_F(ScriptHostTest, AScriptSpansRunsThroughItsPosFile) {
  write_script("s.txt", "key a\nkey x\n# the second run\nkey b\nkey Esc\n");
  ProbeRun first = run("s.txt");
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(lines_with(first.out, "key ").size(), 2u);
  EXPECT_EQ(read_text(folder_ / "s.txt.pos"), "4\n");  // the next line with a step
  ProbeRun second = run("s.txt");
  EXPECT_EQ(second.status, 0) << second.err;
  std::vector<std::string> keys = lines_with(second.out, "key ");
  std::vector<std::string> expected = {"key 3062 flags 00", "key 011B flags 00"};
  EXPECT_EQ(keys, expected);
  EXPECT_FALSE(fs::exists(folder_ / "s.txt.pos"));  // the script is done
  // A fresh run starts at the top again.
  ProbeRun third = run("s.txt");
  EXPECT_EQ(lines_with(third.out, "key ").front(), "key 1E61 flags 00");

  // A FIFO in the place of FILE.pos is neither read nor written: waiting on
  // it would hang the run.
  fs::remove(folder_ / "s.txt.pos");
  ASSERT_EQ(mkfifo((folder_ / "s.txt.pos").c_str(), 0600), 0);
  ProbeRun fourth = run("s.txt");
  EXPECT_EQ(fourth.status, 2);
  EXPECT_NE(fourth.err.find("s.txt.pos: not a regular file; remove it to start the script anew"), std::string::npos)
      << fourth.err;
}

TEST_F(ScriptHostTest, ARelativeScriptKeepsItsPlaceBesideItAfterTheFolderChanged) {
  // The probe leaves its working folder on 'c' before it ends, as a program
  // start does before the host stops: FILE.pos and snaps stay beside the script.
  write_script("s.txt", "key c\nsnap after.png\nkey x\nkey Esc\n");
  std::string command =
      "cd '" + folder_.string() + "' && MIBO_HOST=script MIBO_SCRIPT=s.txt '" + PC_PROBE + "' >/dev/null 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(folder_ / "after.png"));
  EXPECT_EQ(read_text(folder_ / "s.txt.pos"), "4\n");
  EXPECT_FALSE(fs::exists(folder_ / "moved" / "s.txt.pos"));
}

TEST_F(ScriptHostTest, TheHostEndingTheProgramMakesTheLoadersMark) {
  // The loader starts the menu again after most endings; when the host itself
  // ended the program it must not, or it would fail again and again.
  const fs::path mark = folder_ / "host-ended";
  // The loader's other names go with it; none is handed on.
  const std::string env = "MIBO_HOST_END_MARK='" + mark.string() +
                          "' MIBO_START_FAILED_MARK=f MIBO_LAUNCH_FAILURE_MARK=l MIBO_LAST_LAUNCH_FAILURE=p";
  struct Case {
    const char* script;  // nullptr: no script host at all
    int status;
    bool marked;
  };
  const Case cases[] = {
      {"key x\n", 0, false},       // the program ended by itself
      {"key a\n", 3, true},        // the script ran out
      {"jump\nkey x\n", 2, true},  // a line the host does not understand
      {"snap no-such-folder/x.png\nkey x\n", 4, true},
      {nullptr, 78, true},  // no host could start: MIBO_HOST is no host
  };
  for (const Case& c : cases) {
    fs::remove(mark);
    ProbeRun r;
    if (c.script != nullptr) {
      write_script("s.txt", c.script);
      r = run("s.txt", "", env);
    } else {
      std::string command = env + " MIBO_HOST=nonsense '" + PC_PROBE + "' >/dev/null 2>&1";
      int status = std::system(command.c_str());
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    EXPECT_EQ(r.status, c.status) << (c.script ? c.script : "no host");
    EXPECT_EQ(fs::exists(mark), c.marked) << (c.script ? c.script : "no host");
    EXPECT_EQ(r.out.find("handed on"), std::string::npos) << r.out;
  }
}

TEST_F(ScriptHostTest, WithoutAMouseDriverResetFails) {
  write_script("s.txt", "click left 1 1\nkey Esc\n");
  ProbeRun r = run("s.txt", "", "MIBO_MOUSE=none");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> mouse = lines_with(r.out, "mouse ");
  std::vector<std::string> expected = {"mouse driver 0000"};
  EXPECT_EQ(mouse, expected);
}

}  // namespace
