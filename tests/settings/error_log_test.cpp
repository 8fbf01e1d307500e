// The programs' log: what goes to standard error reaches the log whole, a
// line at a time behind its time, while standard error still shows it as
// written; the log is kept within its bound, its newest lines staying.
#include "settings/error_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ErrorLog, EveryLineOfStandardErrorIsLoggedWithItsTimeAndKeptWithinTheBound) {
  std::string pattern = (fs::temp_directory_path() / "mibo-log-XXXXXX").string();
  fs::path folder = mkdtemp(pattern.data());
  setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
  ASSERT_EQ(error_log_path(), (folder / "state/mibo/mibo.log").string());
  error_log_start();

  // A line written in pieces, and two lines at once; a line not yet ended
  // is not logged.
  testing::internal::CaptureStderr();
  std::fputs("mibotest: the first ", stderr);
  std::fprintf(stderr, "%s line\nmibotest: second\nmibotest: third\nno end yet", "whole");
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(shown, "mibotest: the first whole line\nmibotest: second\nmibotest: third\nno end yet");
  std::string log = read_all(error_log_path());
  std::regex expected(
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d mibotest: the first whole line\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d mibotest: second\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d mibotest: third\n");
  EXPECT_TRUE(std::regex_match(log, expected)) << log;
  EXPECT_EQ(fs::status(error_log_path()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Past the bound the oldest lines go, whole; the newest stays.
  testing::internal::CaptureStderr();
  std::fputs("\n", stderr);
  const std::string filler(99, 'x');
  for (int i = 0; i < 12000; ++i) std::fprintf(stderr, "%06d %s\n", i, filler.c_str());
  testing::internal::GetCapturedStderr();
  log = read_all(error_log_path());
  EXPECT_LE(long(log.size()), ERROR_LOG_MAX_BYTES);
  EXPECT_GE(long(log.size()), ERROR_LOG_MAX_BYTES / 2);
  EXPECT_EQ(log.find("mibotest: second"), std::string::npos);
  EXPECT_NE(log.find("011999 " + filler + "\n"), std::string::npos);
  EXPECT_TRUE(std::regex_search(log.substr(0, 40), std::regex("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\d{6} x")))
      << "the log starts with a whole line";
  fs::remove_all(folder);
}

}  // namespace
