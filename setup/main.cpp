// The Installer, setup: copies the package from its diskette into the
// installation directory (the one optional argument, c:\mibo without it) on
// its Hangul screen, then points the loader at it. Answers --help and
// --version. No global state here.
#include "settings/program_options.h"
#include "setup/installer.h"

namespace {

const ProgramHelp HELP = {
    "setup",
    "[DIRECTORY]",
    "The Installer of mibo: copies the eight files of the package from the drive\n"
    "it is started on (the diskette) into DIRECTORY, a full DOS path such as\n"
    "d:\\mibo (c:\\mibo without it), offers to add the start lines to\n"
    "c:\\autoexec.bat, and points the loader mibo.com there.\n",
    nullptr,
    "  setup.exe, mibo.com, mibo.def, miboback.whf, miboicon.whf, mibomain.ovl,\n"
    "  mibooptn.dat, mibophon.dat\n"
    "      the package, read from the start drive and written into DIRECTORY\n"
    "  c:\\autoexec.bat\n"
    "      gets the lines that start the loader, when the user answers y\n",
    "  0   installed\n"
    "  1   stopped before the end\n"
    "  2   installed, but AUTOEXEC.BAT or the loader could not be updated\n"
    "  69  no window can be opened (no display)\n",
    true,
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (int status = answer_help_or_version(argv[1], HELP); status >= 0) return status;
    if (argv[1][0] == '-') return refuse_argument(HELP.name, argv[1]);
  }
  return run_installer(argc, argv);
}
