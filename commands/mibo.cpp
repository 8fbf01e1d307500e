// mibo, the user's command: starts the menu on the user's own PC. The first
// start makes the PC under the XDG data folder and installs the package from
// the installed diskette into c:\mibo with the Installer, in its window, so
// the user answers its question; a start after an upgrade installs the
// programs again (the Installer keeps the user's own files). Then the loader
// c:\mibo\mibo.com runs in this process's place. No global state.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands/user_pc.h"
#include "settings/config.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "settings/program_options.h"

namespace {

constexpr int EXIT_FAILED = 1;
// The Installer's: 0 installed, 2 installed but the start commands or the
// loader's path could not be written.
constexpr int INSTALLER_DONE = 0;
constexpr int INSTALLER_INCOMPLETE = 2;

const ProgramHelp HELP = {
    "mibo",
    "[--help | --version]",
    "Starts the menu of mibo (미보) in a window, on a PC of your own.\n"
    "\n"
    "The first start makes that PC in $XDG_DATA_HOME/mibo (~/.local/share/mibo\n"
    "when XDG_DATA_HOME is unset), drive C: being its folder c/, and writes the\n"
    "configuration file with every setting commented. The Installer then copies\n"
    "the package from the installed diskette (drive A:) into c:\\mibo in the\n"
    "window; it asks whether to add the start commands to c:\\autoexec.bat\n"
    "(y or n). Later starts run the loader c:\\mibo\\mibo.com only, which starts\n"
    "the menu, and starts it again whenever a program chosen from it has ended.\n"
    "When the installed programs differ from the diskette's (after an upgrade),\n"
    "they are installed again; the menu, the options, the icons, the phone book\n"
    "and the background picture of the PC are kept.\n"
    "\n"
    "The drives of the PC: C: = $XDG_DATA_HOME/mibo/c, D: = your home folder and\n"
    "Z: = the root folder, where the host's programs live, unless the [drives]\n"
    "of the configuration file or MIBO_DRIVES say otherwise. See mibo(1) and\n"
    "mibo.conf(5).\n",
    nullptr,
    nullptr,  // the files, with the diskette's real folder: files_text
    "  0   the menu was quit\n"
    "  1   the package could not be installed, or the menu could not start\n"
    "  69  no window can be opened (no display; set DISPLAY, or MIBO_HOST=script)\n"
    "  74  a data file of the menu could not be written (the message says which)\n"
    "  126 and up: the status of a menu program that crashed or was killed\n",
    true,
};

std::string own_path(const char* argv0) {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return argv0;
  path[length] = 0;
  return path;
}

// The files of the help, naming the diskette where this command finds it.
std::string files_text(const char* argv0) {
  InstalledPackage package;
  std::string error;
  std::string diskette = find_installed_package(own_path(argv0), &package, &error)
                             ? package.diskette + "/"
                             : "PREFIX/share/mibo/diskette/ (not found beside this command)";
  return "  $XDG_DATA_HOME/mibo/c/mibo/\n"
         "      the installed package and its data files (drive C: is .../mibo/c)\n"
         "  $XDG_STATE_HOME/mibo/mibo.log (~/.local/state/mibo/mibo.log)\n"
         "      every line the programs of the PC write to standard error, with the\n"
         "      time; the last 1 MB of them\n"
         "  " +
         diskette +
         "\n"
         "      the package's diskette, beside the folder bin/ of this command\n";
}

// A relative MIBO_CONFIG written out from the working folder: the loader
// and the menu run in c:\mibo's folder, and read it again from there.
void make_config_path_full() {
  const char* named = std::getenv("MIBO_CONFIG");
  char working[PATH_MAX];
  if (named == nullptr || named[0] == 0 || named[0] == '/' || getcwd(working, sizeof working) == nullptr) return;
  setenv("MIBO_CONFIG", (std::string(working) + "/" + named).c_str(), 1);
}

bool file_exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Runs the Installer in the diskette's folder (so that A: is current and the
// package goes to c:\mibo) and waits for it. Its exit status, or -1.
int run_installer(const InstalledPackage& package) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (chdir(package.diskette.c_str()) != 0) _exit(127);
    char name[] = "mibo-setup";
    char* const argv[] = {name, nullptr};
    execv(package.installer.c_str(), argv);
    std::fprintf(stderr, "mibo: cannot start %s: %s\n", package.installer.c_str(), std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

// Installs the package when c:\mibo lacks it or holds older programs. 0 to go
// on to the loader, else the status to end with.
int install_when_needed(const InstalledPackage& package, const std::string& drive_c) {
  if (!installation_needed(package.diskette)) return 0;
  std::printf("mibo: installing the package into c:\\mibo of your PC (%s/mibo)\n", drive_c.c_str());
  std::fflush(stdout);
  int status = run_installer(package);
  if (status == INSTALLER_DONE) return 0;
  // The Installer could not start and has said why in its one line.
  if (status == EXIT_USAGE || status == EXIT_UNAVAILABLE || status == EXIT_CONFIG) return status;
  bool installed = !installation_needed(package.diskette);
  if (status == INSTALLER_INCOMPLETE && installed) {
    std::fprintf(stderr, "mibo: the Installer could not write everything; starting the menu anyway\n");
    return 0;
  }
  if (status < 0) {
    std::fprintf(stderr, "mibo: cannot run the Installer %s: %s\n", package.installer.c_str(), std::strerror(errno));
    return EXIT_FAILED;
  }
  std::fprintf(stderr, "mibo: the Installer ended with status %d; the menu is not started\n", status);
  return status;
}

// The loader c:\mibo\mibo.com in this process's place, from its own folder.
int start_loader() {
  dos_init();
  std::string loader;
  if (!dos_host_path("c:\\mibo\\mibo.com", &loader) || !file_exists(loader)) {
    std::fprintf(stderr, "mibo: the loader c:\\mibo\\mibo.com is missing; run mibo again to install it\n");
    return EXIT_FAILED;
  }
  std::string folder = loader.substr(0, loader.find_last_of('/'));
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "mibo: cannot change to %s: %s\n", folder.c_str(), std::strerror(errno));
    return EXIT_FAILED;
  }
  char name[] = "mibo.com";
  char* const argv[] = {name, nullptr};
  execv(loader.c_str(), argv);
  std::fprintf(stderr, "mibo: cannot start the loader %s: %s\n", loader.c_str(), std::strerror(errno));
  return EXIT_FAILED;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc > 2) return refuse_argument(HELP.name, argv[2]);
    ProgramHelp help = HELP;
    std::string files = files_text(argv[0]);
    help.files = files.c_str();
    if (int status = answer_help_or_version(argv[1], help); status >= 0) return status;
    return refuse_argument(HELP.name, argv[1]);
  }

  InstalledPackage package;
  std::string error;
  if (!find_installed_package(own_path(argv[0]), &package, &error)) {
    std::fprintf(stderr, "mibo: %s; is mibo installed whole?\n", error.c_str());
    return EXIT_FAILED;
  }
  std::string pc_folder = user_pc_folder();
  if (pc_folder.empty()) {
    std::fprintf(stderr, "mibo: no home folder (HOME) and no XDG_DATA_HOME to keep the PC in\n");
    return EXIT_FAILED;
  }
  make_config_path_full();
  // A bad setting stops everything before the PC is made. The file's
  // [drives] stand in MIBO_DRIVES after the reading: whose map it is is
  // known only before.
  const char* typed_map = std::getenv("MIBO_DRIVES");
  bool map_of_environment = typed_map != nullptr && typed_map[0] != 0;
  if (int status = config_load(HELP.name)) return status;
  std::string drive_c = drive_c_folder();
  if (drive_c.empty()) {
    std::fprintf(stderr, "mibo: the drives of %s have no C: to install the package in\n",
                 map_of_environment ? "MIBO_DRIVES" : config_path().c_str());
    return EXIT_CONFIG;
  }
  // Without a display nothing is made or changed: the Installer and the
  // menu could not open their windows on the PC made for them.
  if (int status = pc_check_display(HELP.name)) return status;
  if (drive_c == pc_folder + "/c") {
    bool made = !file_exists(drive_c);
    if (!make_folders(drive_c)) {
      std::fprintf(stderr, "mibo: cannot make %s: %s\n", drive_c.c_str(), std::strerror(errno));
      return EXIT_FAILED;
    }
    if (made) give_autoexec(drive_c);
  }
  // Without a home folder and XDG_CONFIG_HOME there is no place for the file.
  std::string config_file = config_path();
  if (!config_file.empty() && config_write_default(config_file.c_str()) < 0)
    std::fprintf(stderr, "mibo: cannot write %s: %s\n", config_file.c_str(), std::strerror(errno));

  // The Installer sees the diskette as A:, after the PC's own drives, so
  // that it wins over an A: of the user's map. The loader and the menu read
  // the map from the settings themselves; as they run in another folder, a
  // map in MIBO_DRIVES is handed on with its relative folders written out.
  const char* own_map = std::getenv("MIBO_DRIVES");
  std::string kept_map = own_map != nullptr ? drive_map_text() : "";
  setenv("MIBO_DRIVES", (drive_map_text() + ";A=" + package.diskette).c_str(), 1);
  int status = install_when_needed(package, drive_c);
  if (status != 0) return status;
  if (own_map != nullptr)
    setenv("MIBO_DRIVES", kept_map.c_str(), 1);
  else
    unsetenv("MIBO_DRIVES");
  return start_loader();
}
