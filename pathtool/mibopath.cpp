// The Path tool, mibopath: asks for the folder that holds the menu program and
// rewrites the path record of mibo.com in the current directory. Text mode:
// one line from standard input, messages on standard output. Answers --help
// and --version. No global state.
#include <cstdio>
#include <cstring>

#include "settings/config.h"
#include "platform/dos.h"
#include "settings/program_options.h"
#include "loaderpath/loader_path.h"

namespace {

const ProgramHelp HELP = {
    "mibopath",
    "",
    "The Path tool of mibo: run it in the folder of the loader mibo.com and type\n"
    "the DOS directory of the Menu program mibomain.ovl (as c:\\mibo) on its\n"
    "standard input; it rewrites the loader's path record, for an installation\n"
    "that was moved.\n",
    nullptr,
    "  mibo.com\n"
    "      the loader in the current folder, whose path record is rewritten\n",
    "  0   the record was written\n"
    "  1   no answer, or the record could not be written\n",
    true,
};

// The answer and, after a successful update, the record text built in it.
constexpr int ANSWER_BYTES = 80;

// Reads one line without its line end (CR LF too); a longer line keeps its
// first 79 characters. *length is the number of bytes kept, NULs included,
// and *control_beyond tells whether a control byte came in the part cut off.
// false at the end of input before any line.
bool read_answer(char* answer, size_t* length, bool* control_beyond) {
  *length = 0;
  *control_beyond = false;
  int c = std::getchar();
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getchar()) {
    if (*length < size_t(ANSWER_BYTES - 1)) {
      answer[(*length)++] = char(c);
    } else if (c < 0x20 || c >= 0x7F) {
      *control_beyond = true;
    }
  }
  if (*length > 0 && answer[*length - 1] == '\r') --*length;
  answer[*length] = 0;
  return true;
}

// The refusal of an answer the loader could not use; nullptr for one it can.
const char* answer_refusal(const char* answer, size_t length, bool control_beyond) {
  LoaderDirectoryProblem problem = loader_directory_problem(answer, length);
  if (control_beyond || problem == LoaderDirectoryProblem::not_printable)
    return "program path must be printable characters ...\n";
  if (problem == LoaderDirectoryProblem::not_full_path)
    return "program path must be a full path such as c:\\mibo ...\n";
  if (problem == LoaderDirectoryProblem::goes_up) return "program path must not contain '..' ...\n";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (int status = answer_help_or_version(argv[1], HELP); status >= 0) return status;
    return refuse_argument(HELP.name, argv[1]);
  }
  if (int status = config_load(HELP.name)) return status;
  dos_init();
  std::printf("MIBO program path setup Version 1.0\n");
  std::printf("Run me where mibo.com is, and give the directory of mibomain.ovl.\n\n");
  std::printf("Input your program path :");
  std::fflush(stdout);
  char answer[ANSWER_BYTES] = {};
  size_t length = 0;
  bool control_beyond = false;
  if (!read_answer(answer, &length, &control_beyond)) {
    // No answer at all (end of input): nothing is written, and that is said.
    std::printf("\nno program path given: mibo.com is left as it was.\n");
    return 1;
  }
  // A record the loader cannot follow is not written: mibo.com keeps the old one.
  if (const char* refusal = answer_refusal(answer, length, control_beyond)) {
    std::printf("%s", refusal);
    return 1;
  }
  if (write_loader_path(answer) != 0) return 1;
  std::printf("\nNew path: %s", answer);
  std::printf("Write path to program...\n");
  std::printf("\nprogram path successfully update...\n");
  return 0;
}
