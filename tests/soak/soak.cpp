// The soak: random keys, clicks and drags from a seeded script against the
// Menu program and its form, icon editor and dialer, run through the loader
// on a temporary PC, again and again until the script is used up.
//
// The PC: drive C: only (no drive reaches the host's root), the package in
// c:\mibo with a menu whose items start c:\work\mark, a harmless program that
// checks the menu's files are whole and notes its start; the dialer's port
// COM2 on a pseudo-terminal nobody answers; none of the user's settings
// (no configuration file, no MIBO_* variable). Every run must end as a run of
// the menu ends (the user quit, or the script ran out), with nothing from the
// sanitizers on standard error, and the files must be whole at every launch
// and after every run, with no other file left beside them.
//
//   soak --seed N|random --events N --menu MIBOMAIN --loader MIBO.COM --package DIR [--keep]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "formats/menu_records.h"
#include "formats/phone_records.h"
#include "platform/file_lock.h"
#include "tests/soak/soak_script.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  uint64_t seed = 1;
  int events = 25000;
  std::string menu, loader, package;
  bool keep = false;  // leave the PC's folder for a look afterwards
};

struct Soak {
  Options options;
  fs::path root;  // the PC's folder: c/ is drive C:
  int failures = 0;
  int master = -1;   // the pseudo-terminal behind COM2
  std::string port;  // its slave's name
};

Soak soak_run;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void fail(const std::string& what) {
  std::fprintf(stderr, "soak (seed %llu): FAILED: %s\n", static_cast<unsigned long long>(soak_run.options.seed),
               what.c_str());
  ++soak_run.failures;
}

fs::path drive(const std::string& name = "") { return soak_run.root / "c" / name; }

MenuItem item(const char* title, int icon, const char* program, bool group = false, int members = 0) {
  MenuItem record{};
  record.icon = int16_t(icon);
  std::strncpy(record.title, title, MENU_TITLE_MAX);
  if (!group) {
    std::strcpy(record.workdir, "c:\\work");
    std::strncpy(record.program, program, MENU_PATH_MAX);
  }
  record.is_group = group ? 1 : 0;
  record.member_count = int16_t(members);
  return record;
}

// Four programs and a group of two, each starting the harmless program.
std::string menu_definition() {
  std::string bytes(size_t(MENU_FILE_SIZE), '\0');
  const MenuFileHeader header = {1, 5, 5, 0, 0};
  std::memcpy(&bytes[0], &header, sizeof header);
  const MenuItem top[] = {item("EDIT", 1, "mark edit"), item("GAME", 2, "mark game /x"), item("GROUP", 3, "", true, 2),
                          item("CALC", 4, "mark calc"), item("MAIL", 5, "MARK.COM mail")};
  for (size_t k = 0; k < 5; ++k)
    std::memcpy(&bytes[size_t(MENU_TABLE_OFFSET) + k * sizeof(MenuItem)], &top[k], sizeof(MenuItem));
  const MenuItem members[] = {item("ONE", 6, "mark one"), item("TWO", 7, "mark two")};
  for (size_t m = 0; m < 2; ++m)
    std::memcpy(&bytes[size_t(MENU_BLOCKS_OFFSET + 2 * MENU_BLOCK_SIZE) + m * sizeof(MenuItem)], &members[m],
                sizeof(MenuItem));
  return bytes;
}

// Three entries; the modem on COM2.
std::string phone_book() {
  std::string bytes = {5, 1, 1, 3, 0};
  const char* const entries[][2] = {{"ALICE", "555-0101"}, {"BOB", "ATDT 555 0102"}, {"CAROL", "0103"}};
  for (const auto& entry : entries) {
    PhoneEntry record{};
    std::strcpy(record.name, entry[0]);
    std::strcpy(record.number, entry[1]);
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  return bytes;
}

// The harmless program: notes whether the menu's files are whole as the menu
// left them when it stepped aside, and its arguments; then ends.
std::string mark_program() {
  std::string menu = drive("mibo").string(), marks = (soak_run.root / "marks.txt").string();
  return "#!/bin/sh\n"
         "cd '" +
         menu +
         "' || exit 1\n"
         "size() { wc -c < \"$1\" | tr -d ' '; }\n"
         "state=whole\n"
         "[ \"$(size mibo.def)\" = 18187 ] || state=\"broken mibo.def $(size mibo.def)\"\n"
         "[ \"$(size mibooptn.dat)\" = 128 ] || state=\"broken mibooptn.dat $(size mibooptn.dat)\"\n"
         "p=$(size mibophon.dat); [ $(( (p - 5) % 42 )) = 0 ] || state=\"broken mibophon.dat $p\"\n"
         "i=$(size miboicon.whf); [ $(( (i - 15) % 2048 )) = 0 ] || state=\"broken miboicon.whf $i\"\n"
         "echo \"$state $*\" >> '" +
         marks +
         "'\n"
         "exit 0\n";
}

bool make_pc() {
  std::string pattern = (fs::temp_directory_path() / "mibo-soak-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return false;
  soak_run.root = fs::canonical(pattern);
  fs::create_directories(drive("mibo"));
  fs::create_directories(drive("work"));
  std::string loader = read_file(soak_run.options.loader);
  const std::string record = "c:\\mibo\\mibomain.ovl \n";
  if (loader.size() < 490) return false;
  loader.replace(425, record.size(), record);
  write_file(drive("mibo/mibo.com"), loader);
  fs::permissions(drive("mibo/mibo.com"), fs::perms::owner_all);
  fs::create_symlink(soak_run.options.menu, drive("mibo/mibomain.ovl"));
  for (const char* name : {"miboicon.whf", "miboback.whf", "mibooptn.dat"})
    fs::copy_file(fs::path(soak_run.options.package) / name, drive("mibo") / name);
  write_file(drive("mibo/mibo.def"), menu_definition());
  write_file(drive("mibo/mibophon.dat"), phone_book());
  write_file(drive("work/mark"), mark_program());
  fs::permissions(drive("work/mark"), fs::perms::owner_all);

  soak_run.master = posix_openpt(O_RDWR | O_NOCTTY);
  if (soak_run.master < 0 || grantpt(soak_run.master) != 0 || unlockpt(soak_run.master) != 0) return false;
  soak_run.port = ptsname(soak_run.master);
  return true;
}

// Reads and throws away what the dialer sent to the modem, so that its
// writes never block on a full terminal.
void drain_port() {
  char buffer[4096];
  struct pollfd ready = {soak_run.master, POLLIN, 0};
  while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) && read(soak_run.master, buffer, sizeof buffer) > 0) {}
}

// One run of the loader with the script; its exit status, or -1 when it had
// to be killed. Its standard error goes to err_path.
int run_loader(const fs::path& script, const fs::path& err_path, int seconds) {
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int null = open("/dev/null", O_RDWR);
    if (err < 0 || null < 0 || chdir(drive("mibo").c_str()) != 0) _exit(90);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    // Nothing of the user's own settings: no configuration file, no MIBO_*.
    std::vector<std::string> inherited;
    for (char** variable = environ; *variable != nullptr; ++variable)
      if (std::strncmp(*variable, "MIBO_", 5) == 0) inherited.emplace_back(*variable, std::strcspn(*variable, "="));
    for (const std::string& name : inherited) unsetenv(name.c_str());
    setenv("MIBO_CONFIG", (soak_run.root / "no-mibo.conf").c_str(), 1);
    setenv("MIBO_HOST", "script", 1);
    setenv("MIBO_SCRIPT", script.c_str(), 1);
    setenv("MIBO_DRIVES", ("C=" + drive().string()).c_str(), 1);
    setenv("MIBO_COM2", soak_run.port.c_str(), 1);
    setenv("COMSPEC", "", 1);
    unsetenv("MIBO_DOS_RUNNER");
    setenv("ASAN_OPTIONS", "detect_leaks=1", 1);
    execl(drive("mibo/mibo.com").c_str(), "mibo.com", static_cast<char*>(nullptr));
    _exit(91);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    drain_port();
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    usleep(2000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What the sanitizers and the platform say when something went wrong.
void check_errors(const std::string& err, int run) {
  for (const char* sign : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "ended abnormally"}) {
    size_t at = err.find(sign);
    if (at != std::string::npos) {
      fail("run " + std::to_string(run) + ": " + err.substr(at > 200 ? at - 200 : 0, 2000));
      return;
    }
  }
}

// The menu's files, each a whole state: the fixed sizes, or a header and
// whole records; the menu's item count in range, the phone book's matching
// its entries.
void check_files_whole(const std::string& when) {
  struct Rule {
    const char* name;
    long header, record;
  } rules[] = {{"mibo.def", MENU_FILE_SIZE, 0},
               {"mibooptn.dat", OPTIONS_FILE_SIZE, 0},
               {"mibophon.dat", PHONE_HEADER_SIZE, PHONE_ENTRY_SIZE},
               {"miboicon.whf", 15, 2048}};
  for (const Rule& rule : rules) {
    std::string bytes = read_file(drive("mibo") / rule.name);
    long size = long(bytes.size());
    bool whole =
        rule.record == 0 ? size == rule.header : size >= rule.header && (size - rule.header) % rule.record == 0;
    if (!whole) fail(std::string(rule.name) + " is not whole " + when + ": " + std::to_string(size) + " bytes");
    if (std::string(rule.name) == "mibo.def" && whole) {
      MenuFileHeader header;
      std::memcpy(&header, bytes.data(), sizeof header);
      if (header.item_count < 0 || header.item_count > MAX_TOP_ITEMS)
        fail("mibo.def's item count is out of range " + when);
    }
    if (std::string(rule.name) == "mibophon.dat" && whole) {
      int count = static_cast<unsigned char>(bytes[3]) | static_cast<unsigned char>(bytes[4]) << 8;
      if (count != (size - rule.header) / rule.record) fail("the phone book's count differs from its entries " + when);
    }
  }
}

// Nothing but the package's files in its folder (and the lock file the Menu
// program holds while it runs): a write that replaced a file leaves no file
// of its own behind.
void check_nothing_left(const std::string& when) {
  const std::vector<std::string> package = {"mibo.com",     "mibo.def",     "miboback.whf", "miboicon.whf",
                                            "mibomain.ovl", "mibooptn.dat", "mibophon.dat", MENU_LOCK_NAME};
  for (const fs::directory_entry& entry : fs::directory_iterator(drive("mibo"))) {
    std::string name = entry.path().filename().string();
    if (std::find(package.begin(), package.end(), name) == package.end()) fail(name + " left in c:\\mibo " + when);
  }
}

void check_launches() {
  std::string marks = read_file(soak_run.root / "marks.txt");
  size_t broken = marks.find("broken");
  if (broken != std::string::npos) fail("a file not whole at a launch: " + marks.substr(broken, 80));
}

bool parse_options(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (word == "--keep") {
      options->keep = true;
      continue;
    }
    if (value == nullptr) return false;
    ++i;
    if (word == "--seed") {
      options->seed = std::string(value) == "random" ? std::random_device{}() : std::strtoull(value, nullptr, 10);
    } else if (word == "--events") {
      options->events = std::atoi(value);
    } else if (word == "--menu") {
      options->menu = value;
    } else if (word == "--loader") {
      options->loader = value;
    } else if (word == "--package") {
      options->package = value;
    } else {
      return false;
    }
  }
  return !options->menu.empty() && !options->loader.empty() && !options->package.empty() && options->events > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!parse_options(argc, argv, &soak_run.options)) {
    std::fprintf(stderr,
                 "usage: soak --seed N|random --events N --menu MIBOMAIN --loader MIBO.COM --package DIR [--keep]\n");
    return 64;
  }
  if (!make_pc()) {
    std::fprintf(stderr, "soak: cannot make the temporary PC: %s\n", std::strerror(errno));
    return 1;
  }
  fs::path script = soak_run.root / "soak.txt", pos = soak_run.root / "soak.txt.pos";
  write_file(script, soak::soak_script(soak_run.options.seed, soak_run.options.events));

  auto start = std::chrono::steady_clock::now();
  int runs = 0;
  do {
    ++runs;
    fs::path err = soak_run.root / ("err-" + std::to_string(runs % 2) + ".txt");
    int status = run_loader(script, err, 600);
    check_errors(read_file(err), runs);
    // 0: the user quit; 3: the script ran out while the menu still ran.
    if (status != 0 && status != 3)
      fail("run " + std::to_string(runs) + " ended with status " + std::to_string(status));
    check_files_whole("after run " + std::to_string(runs));
    check_nothing_left("after run " + std::to_string(runs));
  } while (fs::exists(pos) && soak_run.failures == 0 && runs < 100000);
  check_launches();

  std::string marks = read_file(soak_run.root / "marks.txt");
  long launches = std::count(marks.begin(), marks.end(), '\n');
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak: seed %llu, %d events, %d runs of the loader, %ld programs started, %.1f s%s\n",
              static_cast<unsigned long long>(soak_run.options.seed), soak_run.options.events, runs, launches, seconds,
              soak_run.failures == 0 ? "" : ", FAILED");
  if (soak_run.options.keep || soak_run.failures > 0) {
    std::printf("soak: the PC is kept in %s\n", soak_run.root.c_str());
  } else {
    std::error_code ignored;
    fs::remove_all(soak_run.root, ignored);
  }
  return soak_run.failures == 0 ? 0 : 1;
}
