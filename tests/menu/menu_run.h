// Runs the real Menu program under the script host on a temporary drive C:
// with package files made here (background picture, icon library, menu
// definition, options), and reads back its snapshots as colour numbers
// (tests/support/screen_snapshot.h).
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "appcore/menu_file.h"
#include "tests/support/screen_snapshot.h"

namespace menu_test {

namespace fs = std::filesystem;

inline std::vector<uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const fs::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
}

using Screen = ScreenSnapshot;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline MenuItem program_item(const std::string& title, int icon) {
  MenuItem item{};
  item.icon = int16_t(icon);
  std::memcpy(item.title, title.data(), std::min<size_t>(title.size(), MENU_TITLE_MAX));
  std::strcpy(item.workdir, "c:\\");
  std::strcpy(item.program, "noprog");
  return item;
}

inline MenuItem group_item(const std::string& title, int icon, int members) {
  MenuItem item = program_item(title, icon);
  item.workdir[0] = item.program[0] = 0;
  item.is_group = 1;
  item.member_count = int16_t(members);
  return item;
}

// The top-level box k (1-based) of the grid: its top-left corner.
inline int box_x(int k) { return 11 + (k - 1) % 5 * 126; }
inline int box_y(int k, bool bar = false) { return 20 + (k - 1) / 5 * 98 + (bar ? 40 : 0); }

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mibo-menu-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directory(drive());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path drive() const { return root_ / "c"; }
  fs::path file(const std::string& name) const { return drive() / name; }
  fs::path snap_path(const std::string& name) const { return root_ / name; }
  Screen snap(const std::string& name) const { return read_screen_snapshot(snap_path(name)); }

  // A picture of horizontal colour bands, different in the two halves.
  void write_back_picture(size_t size = 65039) {
    std::vector<uint8_t> bytes(size, 0);
    for (size_t half = 0; half < 2; ++half) {
      for (size_t row = 0; row < 127; ++row) {
        int colour = half == 0 ? 1 + int(row / 32) : 10 + int(row / 32);
        for (size_t plane = 0; plane < 4; ++plane) {
          uint8_t fill = (colour >> (3 - plane)) & 1 ? 0xFF : 0x00;
          size_t at = 15 + half * 32512 + row * 256 + plane * 64;
          for (size_t b = 0; b < 64 && at + b < size; ++b) bytes[at + b] = fill;
        }
      }
    }
    write_bytes(file("miboback.whf"), bytes.data(), bytes.size());
  }

  // count icons of 64 x 64: icon i a square of colour (i % 14) + 1 with a
  // black diagonal, so that every icon differs from the panel.
  void write_icon_library(int count) {
    std::vector<uint8_t> bytes(15 + size_t(count) * 2048, 0);
    bytes[11] = 64;
    bytes[12] = 64;
    for (int i = 0; i < count; ++i) {
      int colour = i % 14 + 1;
      for (int row = 0; row < 64; ++row)
        for (int plane = 0; plane < 4; ++plane)
          for (int b = 0; b < 8; ++b) {
            uint8_t fill = (colour >> (3 - plane)) & 1 ? 0xFF : 0x00;
            if (b == row / 8) fill &= uint8_t(~(0x80 >> (row % 8)));
            bytes[15 + size_t(i) * 2048 + size_t(row) * 32 + size_t(plane) * 8 + size_t(b)] = fill;
          }
    }
    write_bytes(file("miboicon.whf"), bytes.data(), bytes.size());
  }

  // mibo.def with the given top-level records; blocks[g-1] the members of slot g.
  void write_menu_def(const std::vector<MenuItem>& items, const std::vector<std::vector<MenuItem>>& blocks = {},
                      int reopen = 0, int sound = 0) {
    std::vector<uint8_t> bytes(MENU_FILE_SIZE, 0);
    bytes[0] = 1;
    bytes[1] = 5;
    bytes[2] = uint8_t(items.size());
    bytes[4] = uint8_t(reopen);
    bytes[6] = uint8_t(sound);
    for (size_t k = 0; k < items.size(); ++k)
      std::memcpy(&bytes[MENU_TABLE_OFFSET + k * MENU_RECORD_SIZE], &items[k], sizeof(MenuItem));
    for (size_t g = 0; g < blocks.size(); ++g)
      for (size_t m = 0; m < blocks[g].size(); ++m)
        std::memcpy(&bytes[MENU_BLOCKS_OFFSET + g * MENU_BLOCK_SIZE + m * MENU_RECORD_SIZE], &blocks[g][m],
                    sizeof(MenuItem));
    write_bytes(file("mibo.def"), bytes.data(), bytes.size());
  }

  // n program items titled ITEM01 ... with icons 1 ... n.
  void write_programs(int n, int reopen = 0) {
    std::vector<MenuItem> items;
    for (int k = 1; k <= n; ++k)
      items.push_back(program_item("ITEM" + std::string(k < 10 ? "0" : "") + std::to_string(k), k));
    write_menu_def(items, {}, reopen);
  }

  // mibooptn.dat; the reserved bytes carry a pattern that must survive.
  void write_options(int popup_mode, int frame_style) {
    uint8_t bytes[128];
    for (int i = 0; i < 128; ++i) bytes[i] = uint8_t(i * 7 + 3);
    bytes[0] = uint8_t(popup_mode);
    bytes[1] = 0;
    bytes[2] = uint8_t(frame_style);
    write_bytes(file("mibooptn.dat"), bytes, sizeof bytes);
  }

  // Every package file the menu needs, with n programs.
  void write_package(int n, int popup_mode = 1, int frame_style = 3) {
    write_back_picture();
    write_icon_library(30);
    write_programs(n);
    write_options(popup_mode, frame_style);
  }

  // The loader in the package directory c:\, its record pointing there, and
  // the Menu program beside it as mibomain.ovl.
  void install_loader(const char* loader_file, const char* menu_program) {
    std::vector<uint8_t> loader = read_bytes(loader_file);
    ASSERT_GT(loader.size(), 512u);
    const std::string record = "c:\\mibomain.ovl \n";
    std::copy(record.begin(), record.end(), loader.begin() + 425);
    write_bytes(file("mibo.com"), loader.data(), loader.size());
    fs::permissions(file("mibo.com"), fs::perms::owner_all);
    fs::create_symlink(menu_program, file("mibomain.ovl"));
  }

  // Runs a program (the Menu program unless told) on the drive with the script.
  RunResult run(const std::string& script, const std::string& env = "", const std::string& program = MIBOMAIN) {
    fs::path script_path = root_ / "script.txt";
    std::ofstream(script_path, std::ios::binary) << script;
    return run_shell("cd '" + drive().string() + "' && MIBO_HOST=script MIBO_SCRIPT='" + script_path.string() +
                     "' MIBO_DRIVES='C=" + drive().string() + "' " + env + " '" + program + "'");
  }

  // Runs a shell command line, its output and errors caught.
  RunResult run_shell(const std::string& command_line) {
    fs::path out = root_ / "out.txt", err = root_ / "err.txt";
    std::string command = command_line + " >'" + out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    RunResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::vector<uint8_t> o = read_bytes(out), e = read_bytes(err);
    result.out.assign(o.begin(), o.end());
    result.err.assign(e.begin(), e.end());
    return result;
  }

  fs::path root_;
};

}  // namespace menu_test
