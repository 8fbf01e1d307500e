// The Path tool, mibopath: asks for the folder that holds the menu program and
// rewrites the path record of mibo.com in the current directory. Text mode:
// one line from standard input, messages on standard output. Answers --help
// and --version. No global state.
#include <cstdio>
#include <cstring>

#include "platform/config.h"
#include "platform/dos.h"
#include "platform/program_options.h"
#include "setup/loader_record.h"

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
// first 79 characters. false at the end of input before any line.
bool read_answer(char* answer) {
  if (std::fgets(answer, ANSWER_BYTES, stdin) == nullptr) return false;
  size_t length = std::strlen(answer);
  if (length > 0 && answer[length - 1] == '\n') answer[--length] = 0;
  if (length > 0 && answer[length - 1] == '\r') answer[--length] = 0;
  return true;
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
  if (!read_answer(answer)) {
    // No answer at all (end of input): nothing is written.
    std::printf("\n");
    return 1;
  }
  if (write_loader_path(answer) != 0) return 1;
  std::printf("\nNew path: %s", answer);
  std::printf("Write path to program...\n");
  std::printf("\nprogram path successfully update...\n");
  return 0;
}
