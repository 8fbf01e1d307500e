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
#include <strings.h>
#include <string>

#include "commands/tel_link.h"
#include "commands/user_pc.h"
#include "platform/file_lock.h"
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
    "[--help | --version | --dial NUMBER | [--dial] tel:NUMBER]",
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
    "--dial NUMBER or a tel: link (RFC 3966; the desktop hands tel: links to mibo)\n"
    "opens the dialer on the number and dials it: a number of the phone book is\n"
    "shown with its name, another is dialed and offered for the book. When the\n"
    "menu runs already, it dials the number itself.\n"
    "\n"
    "The drives of the PC: C: = $XDG_DATA_HOME/mibo/c, D: = your home folder and\n"
    "Z: = the root folder, where the host's programs live, unless the [drives]\n"
    "of the configuration file or MIBO_DRIVES say otherwise. See mibo(1) and\n"
    "mibo.conf(5).\n",
    nullptr,
    nullptr,  // the files, with the diskette's real folder: files_text
    "  0   the menu was quit (with --dial, also: the running menu took the number)\n"
    "  1   the package could not be installed, or the menu could not start, or\n"
    "      the running menu did not take the number to dial\n"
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

// The request file of a number to dial and the lock of the menu, in c:\mibo.
constexpr const char* DIAL_REQUEST = "c:\\mibo\\mibodial.req";
constexpr const char* MENU_LOCK = "c:\\mibo\\mibo.lck";
// How long a running menu gets to take the number: it looks twice a second,
// but a program started from it holds the screen until it ends.
constexpr int DIAL_TAKE_WAIT_MS = 5000;

// Where the number goes: c:\mibo\mibodial.req; false when the PC has no
// c:\mibo yet.
bool request_paths(std::string* request, std::string* lock) {
  dos_init();
  return dos_host_path(DIAL_REQUEST, request) && dos_host_path(MENU_LOCK, lock);
}

bool write_request(const std::string& request, const std::string& number) {
  std::string line = number + "\n";
  if (host_replace_file(request, line.data(), line.size()) == 0) return true;
  std::fprintf(stderr, "mibo: cannot write %s: %s\n", request.c_str(), std::strerror(errno));
  return false;
}

// Hands number to a menu that runs (it holds its lock) and waits until it
// took it: the status to end with, or -1 when no menu runs (nothing written).
// Needs no display: the running menu has its window.
int hand_to_running_menu(const std::string& number) {
  std::string request, lock;
  if (!request_paths(&request, &lock) || !file_exists(lock)) return -1;
  int held = -1;
  FileLock state = take_file_lock(lock.c_str(), &held);
  if (held >= 0) close(held);
  // Only a Menu program takes the number; a command holding the lock for a
  // moment is no menu, and the menu the loader starts takes it.
  if (state != FileLock::held_by_menu) return -1;
  if (!write_request(request, number)) return EXIT_FAILED;
  for (int waited_ms = 0; waited_ms < DIAL_TAKE_WAIT_MS; waited_ms += 50) {
    if (!file_exists(request)) {
      std::printf("mibo: the running menu dials %s\n", number.c_str());
      return 0;
    }
    usleep(50 * 1000);
  }
  std::remove(request.c_str());
  std::fprintf(stderr,
               "mibo: the menu runs but did not take %s within %d s (a program started from it may hold the "
               "screen); nothing was dialed\n",
               number.c_str(), DIAL_TAKE_WAIT_MS / 1000);
  return EXIT_FAILED;
}

// Leaves number for the menu the loader starts, which takes it at its first look.
int leave_for_next_menu(const std::string& number) {
  std::string request, lock;
  if (!request_paths(&request, &lock)) {
    std::fprintf(stderr, "mibo: the PC has no c:\\mibo for the number to dial\n");
    return EXIT_FAILED;
  }
  return write_request(request, number) ? 0 : EXIT_FAILED;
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
  std::string dial_number;
  // A tel: link alone is how the desktop's entry (Exec=mibo %u) hands one over.
  bool bare_link = argc > 1 && strncasecmp(argv[1], "tel:", 4) == 0;
  bool dialing =
      bare_link || (argc > 1 && (std::strcmp(argv[1], "--dial") == 0 || std::strncmp(argv[1], "--dial=", 7) == 0));
  if (dialing) {
    bool joined = !bare_link && argv[1][6] == '=';
    const char* link = bare_link ? argv[1] : joined ? argv[1] + 7 : (argc > 2 ? argv[2] : nullptr);
    int used = bare_link || joined ? 2 : 3;
    if (link == nullptr) {
      std::fprintf(stderr, "mibo: --dial takes a number or a tel: link\n");
      return EXIT_USAGE;
    }
    if (argc > used) return refuse_argument(HELP.name, argv[used]);
    std::string problem;
    if (!tel_link_number(link, &dial_number, &problem)) {
      std::fprintf(stderr, "mibo: --dial: %s\n", problem.c_str());
      return EXIT_USAGE;
    }
  } else if (argc > 1) {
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
  if (dialing) {
    int handed = hand_to_running_menu(dial_number);
    if (handed >= 0) return handed;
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
  if (dialing && (status = leave_for_next_menu(dial_number)) != 0) return status;
  return start_loader();
}
