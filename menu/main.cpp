// The Menu program mibomain: starts the PC it runs on, brings the menu up,
// runs the event loop and ends through the shutdown. Besides --help and
// --version it answers --resolve-dos-path NAME, the host path of a DOS name
// on the drives of the settings, which the loader asks for. Owns nothing.
#include <cstdio>
#include <cstring>
#include <string>

#include "menu/main_loop.h"
#include "settings/config.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "settings/program_options.h"

namespace {

const ProgramHelp HELP = {
    "mibomain",
    "[--resolve-dos-path NAME]",
    "The Menu program of mibo: the desktop of icons and groups that starts the\n"
    "programs registered in it. It is started by the loader mibo.com, which\n"
    "starts it again after each program it launched has ended.\n",
    "  --resolve-dos-path NAME\n"
    "               print the host path of the DOS name NAME (as c:\\mibo\\mibo.def)\n"
    "               on the drives of the settings, and start nothing\n",
    "  mibo.def, mibooptn.dat, miboicon.whf, miboback.whf, mibophon.dat\n"
    "      the menu, its options, the icon library, the background picture and the\n"
    "      phone book, in the program's own folder\n",
    "  119 the user quit the menu\n"
    "  0   the screen or the fonts could not start\n"
    "  1-20 the start of the program of that item failed\n"
    "  69  no window can be opened (no display)\n"
    "  74  a data file could not be written (the message says which)\n",
    true,
};

// The drive letter NAME starts with when it is not mapped, otherwise 0.
char unmapped_drive_of(const char* name) {
  char letter = char(name[0] & ~0x20);
  if (letter < 'A' || letter > 'Z' || name[1] != ':') return 0;
  for (const DriveEntry& entry : drive_map())
    if (entry.letter == letter) return 0;
  return letter;
}

int resolve_dos_path(const char* name) {
  if (int status = config_load(HELP.name)) return status;
  dos_init();
  std::string host_path;
  if (dos_host_path(name, &host_path)) {
    std::printf("%s\n", host_path.c_str());
    return 0;
  }
  if (char letter = unmapped_drive_of(name))
    std::fprintf(stderr, "%s: drive %c: is not mapped to a folder (MIBO_DRIVES, or [drives] of %s)\n", HELP.name,
                 letter, config_path().c_str());
  else
    std::fprintf(stderr, "%s: %s: a folder on its way is missing\n", HELP.name, name);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (int status = answer_help_or_version(argv[1], HELP); status >= 0) return status;
    if (std::strcmp(argv[1], "--resolve-dos-path") != 0) return refuse_argument(HELP.name, argv[1]);
    if (argc != 3) return usage_error(HELP.name, "--resolve-dos-path takes one DOS name");
    return resolve_dos_path(argv[2]);
  }
  // Without a host there is no screen, keyboard or mouse to run on.
  if (pc_start(HELP.name) != 0) return 1;
  menu_start();
  run_event_loop();
  menu_shutdown();
}
