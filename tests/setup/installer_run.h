// Runs the real Installer under the script host with drives A: to D: on
// temporary folders and a diskette of package files made here (the real
// loader among them, and a stand-in Menu program larger than two copy
// pieces), and gives its exit status, its text-mode output and the files.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <algorithm>
#include <vector>

#include "tests/support/screen_snapshot.h"

namespace installer_test {

namespace fs = std::filesystem;

// The package's files in the Installer's order.
inline const std::vector<std::string> PACKAGE_FILES = {"setup.exe",    "mibo.com",     "mibo.def",     "miboback.whf",
                                                       "miboicon.whf", "mibomain.ovl", "mibooptn.dat", "mibophon.dat"};

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline time_t modified(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

// A local time, in whole seconds that DOS can keep (even).
inline time_t local_time(int year, int month, int day, int hour, int minute, int second) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  when.tm_isdst = -1;
  return std::mktime(&when);
}

inline void set_modified(const fs::path& path, time_t when) {
  struct timespec times[2] = {{when, 0}, {when, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

using Screen = ScreenSnapshot;

struct RunResult {
  int status = -1;
  std::string out;  // the text screen
};

// How one run is made.
struct RunOptions {
  std::string script;                                    // the script host's steps
  std::vector<std::string> args;                         // after the program name
  std::string drive = "a";                               // the drive the Installer starts on (its folder)
  long file_size_limit = -1;                             // RLIMIT_FSIZE in bytes, for a full disk
  std::vector<std::pair<std::string, std::string>> env;  // more environment
};

class InstallerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mibo-setup-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = fs::canonical(pattern);
    for (const char* drive : {"a", "b", "c", "d"}) fs::create_directory(root_ / drive);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path drive(const std::string& letter) const { return root_ / letter; }
  fs::path folder(const std::string& name = "c/mibo") const { return root_ / name; }
  fs::path installed(const std::string& name, const std::string& in = "c/mibo") const { return root_ / in / name; }
  // A snapshot the script took (snap NAME).
  Screen snap(const std::string& name) const { return read_screen_snapshot(root_ / name); }

  // The stand-in Menu program: a host program that notes the folder it runs
  // in into MENU_LOG and quits, padded so that it takes three copy pieces.
  // The loader's question for the drive map goes to the real one.
  static std::string menu_program() {
    std::string script = "#!/bin/sh\ncase ${1-} in --resolve-dos-path) exec '" MENU_PROGRAM
                         "' \"$@\" ;; esac\npwd -P >> \"$MENU_LOG\"\nexit 119\n";
    std::string padding = "# " + std::string(998, 'm') + "\n";
    while (script.size() + padding.size() < 120001) script += padding;
    return script + std::string(120001 - script.size() - 1, '#') + "\n";
  }

  // The eight package files on drive letter's root, each different, with
  // stamps from 1995 (one minute apart, in table order).
  void write_diskette(const std::string& letter = "a") {
    fs::path folder = drive(letter);
    for (size_t i = 0; i < PACKAGE_FILES.size(); ++i) {
      const std::string& name = PACKAGE_FILES[i];
      fs::path path = folder / name;
      if (name == "mibo.com") {
        fs::copy_file(LOADER_FILE, path, fs::copy_options::overwrite_existing);
      } else if (name == "mibomain.ovl") {
        write_file(path, menu_program());
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
      } else {
        std::string bytes = "diskette " + name + "\n";
        for (int k = 0; k < 300 * int(i + 1); ++k) bytes += char(k * 7 + int(i));
        write_file(path, bytes);
      }
      set_modified(path, local_time(1995, 6, 15, 10, 20 + int(i), 30));
    }
  }

  // c:\autoexec.bat with a last line ending the usual way.
  std::string write_autoexec() {
    std::string bytes = "PROMPT $P$G\r\n\x1A";
    write_file(drive("c") / "AUTOEXEC.BAT", bytes);
    return bytes;
  }
  std::string autoexec() const { return read_file(drive("c") / "AUTOEXEC.BAT"); }

  // The path record at byte 425 of an installed loader, up to its line feed.
  std::string loader_record(const std::string& folder = "c/mibo") const {
    std::string loader = read_file(installed("mibo.com", folder));
    if (loader.size() < 425) return "";
    size_t end = loader.find('\n', 425);
    return loader.substr(425, end == std::string::npos ? std::string::npos : end - 425 + 1);
  }

  // Every package file in folder is the diskette's copy (those in skip
  // absent); the loader's path record, written after the copy, aside.
  void expect_installed(const std::string& folder, const std::vector<std::string>& skip = {},
                        const std::string& from = "a") const {
    for (const std::string& name : PACKAGE_FILES) {
      if (std::find(skip.begin(), skip.end(), name) != skip.end()) {
        EXPECT_FALSE(fs::exists(installed(name, folder))) << name;
        continue;
      }
      std::string copy = read_file(installed(name, folder)), original = read_file(drive(from) / name);
      if (name == "mibo.com" && copy.size() == original.size() && copy.size() > 490)
        copy.replace(425, 66, original, 425, 66);
      EXPECT_TRUE(copy == original) << name << " differs from the diskette's";
    }
  }

  RunResult run(const RunOptions& options) {
    fs::path script = root_ / "script.txt", out = root_ / "out.txt";
    write_file(script, options.script);
    // A place an earlier run left would start this script in its middle.
    fs::remove(root_ / "script.txt.pos");
    std::string drives = "A=" + drive("a").string() + ";B=" + drive("b").string() + ";C=" + drive("c").string() +
                         ";D=" + drive("d").string();
    std::vector<std::string> words = {SETUP_PROGRAM};
    words.insert(words.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      FILE* output = std::freopen(out.c_str(), "wb", stdout);
      if (output == nullptr || chdir(drive(options.drive).c_str()) != 0) _exit(90);
      setenv("MIBO_HOST", "script", 1);
      setenv("MIBO_SCRIPT", script.c_str(), 1);
      setenv("MIBO_DRIVES", drives.c_str(), 1);
      for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
      if (options.file_size_limit >= 0) {
        // A full disk: writes beyond the limit fail instead of stopping the program.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {rlim_t(options.file_size_limit), rlim_t(options.file_size_limit)};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      execv(argv[0], argv.data());
      _exit(91);
    }
    int status = 0;
    waitpid(child, &status, 0);
    RunResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_file(out);
    return result;
  }

  fs::path root_;
};

}  // namespace installer_test
