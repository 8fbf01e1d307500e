// Runs the real mibopath in a temporary installation folder with an answer
// on its standard input, and checks what it printed, its exit status and the
// bytes of mibo.com.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened reads as an empty string, so it shows up as a failed
// comparison and not as an error here.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// child process opens it.
void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Ends right after the colon: the input comes from a file and is not echoed, so whatever the tool
// prints next follows on the same line.
const std::string HEADING =
    "MIBO program path setup Version 1.0\n"
    "Run me where mibo.com is, and give the directory of mibomain.ovl.\n"
    "\n"
    "Input your program path :";

class PathTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so pattern then holds the name of the folder it made.
    std::string pattern = ::testing::TempDir() + "pathtool.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base = fs::canonical(pattern);
    folder = base / "c" / "MIBO";
    fs::create_directories(folder);
    loader = folder / "mibo.com";
    // A uniform filler makes a changed byte visible wherever it lies, and also a change of length.
    write_file(loader, std::string(500, '#'));
  }
  void TearDown() override { fs::remove_all(base); }

  // Runs the tool in folder with input on its standard input; its standard
  // output goes to *output. Returns the exit status.
  int run(const std::string& input, std::string* output) {
    write_file(base / "input", input);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      int in = open((base / "input").c_str(), O_RDONLY);
      int out = open((base / "output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // The child leaves through _exit so that it does not run the test program's own exit
      // handlers. 90 (setup failed) and 91 (exec failed) match neither of the statuses the tests
      // expect, 0 and 1.
      if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(90);
      dup2(in, 0);
      dup2(out, 1);
      // Set after the fork, so the test program's own environment stays as it was. Drive C is the
      // folder c under base, which holds MIBO.
      setenv("MIBO_DRIVES", ("C=" + (base / "c").string()).c_str(), 1);
      execl(MIBOPATH_PROGRAM, "mibopath", static_cast<char*>(nullptr));
      _exit(91);
    }
    int status = 0;
    waitpid(child, &status, 0);
    *output = read_file(base / "output");
    // A tool killed by a signal gives -1, so a crash cannot pass for a refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path base, folder, loader;
};

TEST_F(PathTool, ScreenTextAndRecord) {
  std::string output;
  ASSERT_EQ(run("c:\\mibo\n", &output), 0);
  EXPECT_EQ(output, HEADING +
                        "\n"
                        "New path: c:\\mibo\\mibomain.ovl \n"
                        "Write path to program...\n"
                        "\n"
                        "program path successfully update...\n");
  // The record overwrites bytes in place: 425 before it, 22 of record and 53 after it make the
  // same 500.
  std::string expected = std::string(425, '#') + "c:\\mibo\\mibomain.ovl \n" + std::string(53, '#');
  EXPECT_EQ(read_file(loader), expected);
}

TEST_F(PathTool, AnswersWritingARecord) {
  struct Case {
    const char* answer;
    const char* record;
  } cases[] = {
      {"c:\\mibo\\\n", "c:\\mibo\\mibomain.ovl \n"},              // the final backslash is not doubled
      {"d:\\Apps\\MIBO\r\n", "d:\\Apps\\MIBO\\mibomain.ovl \n"},  // a DOS line end
      {"c:\\last", "c:\\last\\mibomain.ovl \n"},                  // the input ends without a line end
      {"C:\\My Games\\..mibo.\\~1\n", "C:\\My Games\\..mibo.\\~1\\mibomain.ovl \n"},  // blanks, dots in names
  };
  for (const Case& c : cases) {
    // Fresh filler for each row, or the record of the row before would still be there.
    write_file(loader, std::string(500, '#'));
    std::string output;
    EXPECT_EQ(run(c.answer, &output), 0) << c.answer;
    std::string record = c.record;
    EXPECT_EQ(read_file(loader).substr(425, record.size()), record);
    // The record brings its own line end, so "Write path" follows it directly.
    EXPECT_NE(output.find("\nNew path: " + record + "Write path"), std::string::npos) << output;
  }
}

const std::string NOT_FULL = "program path must be a full path such as c:\\mibo ...\n";
const std::string NOT_PRINTABLE = "program path must be printable characters ...\n";
const std::string GOES_UP = "program path must not contain '..' ...\n";

TEST_F(PathTool, RefusalsExitWithOneAndLeaveTheLoader) {
  struct Case {
    // A std::string and not a char pointer, because one answer holds a zero byte and needs its
    // explicit length of 9.
    std::string answer;
    std::string printed;  // after the prompt
  } cases[] = {
      {"c:\\" + std::string(48, 'x') + "\n", "program path too long ...\n"},   // 51 characters
      {"c:\\" + std::string(200, 'x') + "\n", "program path too long ...\n"},  // cut at 79, still too long
      {"", "\nno program path given: mibo.com is left as it was.\n"},          // no answer at all
      // Records the loader could not follow.
      {"\n", NOT_FULL},
      {"\r\n", NOT_FULL},
      {"mibo\n", NOT_FULL},
      {"c:mibo\n", NOT_FULL},
      {"c:/mibo\n", NOT_FULL},
      {"\\mibo\n", NOT_FULL},
      {std::string("c:\\mi\0bo\n", 9), NOT_PRINTABLE},
      {"c:\\mi\tbo\n", NOT_PRINTABLE},
      {"c:\\mibo\r\r\n", NOT_PRINTABLE},
      {"\x01\x02\xff\xfe\n", NOT_PRINTABLE},
      {"c:\\\xb9\xcc\xba\xb8\n", NOT_PRINTABLE},
      {"c:\\" + std::string(90, 'x') + "\x1b\n", NOT_PRINTABLE},  // also in the part cut off
      {"c:\\..\\..\\bin\n", GOES_UP},
      {"c:\\mibo\\..\n", GOES_UP},
      {"c:\\mibo/../x\n", GOES_UP},
  };
  // The rows also fix the order of the checks: 90 x's with an escape character behind them are
  // reported as not printable, not as too long. One CR before the line end is accepted, a second
  // is refused.
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(run(c.answer, &output), 1) << c.answer;
    EXPECT_EQ(output, HEADING + c.printed) << c.answer;
    EXPECT_EQ(read_file(loader), std::string(500, '#'));
  }

  std::string output;
  // The loader is there but cannot be opened for writing, which must read differently from a
  // missing one. This relies on an ordinary user, as root is not held by permission bits.
  fs::permissions(loader, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(run("c:\\mibo\n", &output), 1);
  EXPECT_EQ(output, HEADING + "file open failure.\n");
  EXPECT_EQ(read_file(loader), std::string(500, '#'));

  // Removing works although the file is read-only, since that depends on the folder's permissions.
  fs::remove(loader);
  EXPECT_EQ(run("c:\\mibo\n", &output), 1);
  EXPECT_EQ(output, HEADING + "'mibo.com' not found.\n");
  // The failed run must not have created a new loader.
  EXPECT_FALSE(fs::exists(loader));
}

}  // namespace
