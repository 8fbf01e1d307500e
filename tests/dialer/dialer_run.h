// Runs the dialer probe under the script host in a temporary drive C: that
// holds the phone book, and gives back the view state it ended in, its
// snapshots as colour numbers and the book's entries as the file holds them.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "dialer/phone_book.h"
#include "tests/support/screen_snapshot.h"
#include "tests/support/temp_drive.h"

namespace dialer_test {

// What the probe printed when the dialer closed.
struct ViewState {
  int result = -9, top = -1, row = -1, tab = -1, button = -1, focus = -1;
  int marked = -1, marks = -1, port = -1, sound = -1, count = -1;
  int status = -1;  // the probe's exit status
  std::string err;  // what it wrote on standard error
};

using Screen = ScreenSnapshot;

// The two snapshots agree on every pixel of the box.
inline bool same_box(const Screen& a, const Screen& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return !a.colours.empty();
}

// "Down Down Enter" as one key step a word.
inline std::string keys(const std::string& names) {
  std::istringstream in(names);
  std::string script;
  for (std::string name; in >> name;) script += "key " + name + "\n";
  return script;
}

// A click on (x, y) with the left button.
inline std::string click(int x, int y) { return "click left " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

struct Entry {
  std::string name;  // Johab
  std::string number;
};

class DialerRun : public ::testing::Test {
 protected:
  void write_book(const std::vector<Entry>& entries, uint8_t port = 1) {
    std::vector<uint8_t> bytes = {5, 1, port, uint8_t(entries.size() & 0xFF), uint8_t(entries.size() >> 8)};
    for (const Entry& entry : entries) {
      PhoneEntry record{};
      memcpy(record.name, entry.name.data(), std::min(entry.name.size(), sizeof record.name - 1));
      memcpy(record.number, entry.number.data(), std::min(entry.number.size(), sizeof record.number - 1));
      const auto* raw = reinterpret_cast<const uint8_t*>(&record);
      bytes.insert(bytes.end(), raw, raw + sizeof record);
    }
    drive_.write(PHONE_BOOK_FILE_NAME, bytes);
  }

  // The entries of the file, in file order.
  std::vector<Entry> book() const {
    std::vector<uint8_t> bytes = drive_.read(PHONE_BOOK_FILE_NAME);
    std::vector<Entry> entries;
    for (size_t at = PHONE_HEADER_SIZE; at + PHONE_ENTRY_SIZE <= bytes.size(); at += PHONE_ENTRY_SIZE) {
      PhoneEntry record;
      memcpy(&record, &bytes[at], sizeof record);
      entries.push_back({std::string(record.name, strnlen(record.name, sizeof record.name)),
                         std::string(record.number, strnlen(record.number, sizeof record.number))});
    }
    return entries;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const Entry& entry : book()) found.push_back(entry.name);
    return found;
  }

  // Runs the probe on script; env: more VARIABLE=value words.
  ViewState run(const std::string& script, const std::string& env = "", const char* probe = DIALER_PROBE) {
    std::ofstream(drive_.path("steps.txt"), std::ios::binary | std::ios::trunc) << script;
    std::string out = drive_.path("out.txt").string();
    std::string command = "MIBO_HOST=script MIBO_SCRIPT='" + drive_.path("steps.txt").string() + "' " + env + " '" +
                          probe + "' >'" + out + "' 2>'" + drive_.path("err.txt").string() + "'";
    int status = std::system(command.c_str());
    ViewState view;
    view.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(drive_.path("err.txt"));
    view.err.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    std::ifstream in(out);
    std::string word;
    while (in >> word) {
      int* field = word == "dialer"   ? &view.result
                   : word == "top"    ? &view.top
                   : word == "row"    ? &view.row
                   : word == "tab"    ? &view.tab
                   : word == "button" ? &view.button
                   : word == "focus"  ? &view.focus
                   : word == "marked" ? &view.marked
                   : word == "marks"  ? &view.marks
                   : word == "port"   ? &view.port
                   : word == "sound"  ? &view.sound
                   : word == "count"  ? &view.count
                                      : nullptr;
      if (field != nullptr) in >> *field;
    }
    return view;
  }

  // A snapshot the script took (snap NAME).
  Screen snap(const std::string& name) const { return read_screen_snapshot(drive_.path(name)); }

  TempDrive drive_;
};

}  // namespace dialer_test
