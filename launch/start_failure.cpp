// The reason a program did not start after the menu had made way for it, as
// one line for the next menu: "WORD NAME\n", WORD one of the reasons a start
// can fail at that point. The line is read back with distrust: bounded, from
// a regular file, with a known word and a name without control bytes.
#include "launch/start_failure.h"

#include <cstring>

#include "platform/pc.h"

namespace {

// The reasons a start can fail after the check, with their words in the file.
struct ReasonWord {
  StartProblem problem;
  const char* word;
};

const ReasonWord REASON_WORDS[] = {
    {StartProblem::no_folder, "no-folder"},       {StartProblem::not_executable, "not-executable"},
    {StartProblem::no_emulator, "no-emulator"},   {StartProblem::not_started, "not-started"},
    {StartProblem::dosbox_other, "dosbox-other"},
};

// The longest line read back: a word, the longest name a message line shows
// and its line feed, with room to spare.
constexpr long LINE_MAX_BYTES = 256;
constexpr size_t NAME_MAX_BYTES = 160;

bool printable(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

void tell_start_failure(StartProblem problem, const char* name) {
  for (const ReasonWord& reason : REASON_WORDS) {
    if (reason.problem != problem) continue;
    std::string cut(name, strnlen(name, NAME_MAX_BYTES));
    if (!printable(cut)) return;
    pc_tell_launch_failure(std::string(reason.word) + " " + cut + "\n");
    return;
  }
}

bool take_start_failure(StartProblem* problem, std::string* name) {
  std::string line;
  if (!pc_take_launch_failure(&line, LINE_MAX_BYTES)) return false;
  size_t blank = line.find(' ');
  if (blank == std::string::npos || line.empty() || line.back() != '\n') return false;
  std::string text = line.substr(blank + 1, line.size() - blank - 2);
  if (text.empty() || text.size() > NAME_MAX_BYTES || !printable(text)) return false;
  for (const ReasonWord& reason : REASON_WORDS) {
    if (line.compare(0, blank, reason.word) != 0) continue;
    *problem = reason.problem;
    *name = text;
    return true;
  }
  return false;
}
