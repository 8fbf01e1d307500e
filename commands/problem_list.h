// The problems a reader finds in a text from outside, as they are shown: the
// first PROBLEMS_SHOWN messages, each cut to a length a terminal shows, and
// the count of all. A file of millions of bad lines or of one huge value
// thus costs no more memory than the messages shown. No global state.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

constexpr size_t PROBLEMS_SHOWN = 20;
// A message longer than this loses its middle (the echoed value), keeping
// its start (the line) and its end (what is wrong).
constexpr size_t PROBLEM_MAX_BYTES = 240;

// message cut to PROBLEM_MAX_BYTES bytes on whole UTF-8 characters, "…" where
// the middle went.
std::string cut_message(const std::string& message);

struct ProblemList {
  std::vector<std::string> shown;  // the first PROBLEMS_SHOWN, cut
  size_t count = 0;                // all of them

  void push_back(const std::string& message) {
    if (count++ < PROBLEMS_SHOWN) shown.push_back(cut_message(message));
  }
  bool empty() const { return count == 0; }
  size_t size() const { return count; }
  void clear() {
    shown.clear();
    count = 0;
  }
  const std::string& operator[](size_t i) const { return shown[i]; }
  std::vector<std::string>::const_iterator begin() const { return shown.begin(); }
  std::vector<std::string>::const_iterator end() const { return shown.end(); }
};
