// Times the window from its pixels, as a user sees it: listens for XDamage on
// the root of an X server of its own, reads each damaged part back
// (XGetImage) into a copy of the screen and hashes the whole copy after each
// batch of damage. A figure is the time from process start (or from a key's
// XTest injection, or from a launched program's end) to the first picture
// equal to the final one, the picture that then stays. Each figure is
// measured side by side, in the same run, with a bare SDL2 program on the
// same software surface: the floor.
//
// Usage: window_pixels BARE MENU_DIR   (run by bench/window_bench.sh)
// With DOS_MENU_DIR and DOSBOX_DIRECT_CONF set, BARE is DOSBox and the one
// figure is a DOS item's launch beside DOSBox alone (bench/dosbox_launch.sh).
// MENU_DIR holds mibomain.ovl and mibo.com; item 1 of its menu starts a
// program named stamp, a link to this tool, which writes the monotonic time
// to $BENCH_END and ends. Settings: RUNS (start and loader runs, 15), KEYS
// (rounds of keys, 30), IDLE_SECONDS (30), POINTER_SECONDS (10), XVFB_PID,
// START_ONLY=1 (only the two start figures), VERBOSE=1 (every key's times).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Sample {
  uint64_t ns = 0;    // when the batch of damage came in
  uint64_t hash = 0;  // the screen after it
};

struct Screen {
  Display* display = nullptr;
  Window root = 0;
  int width = 0;
  int height = 0;
  int damage_event = 0;
  Damage damage = 0;
  std::vector<uint32_t> copy;  // the screen as last read back
};

Screen screen;

uint64_t monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

long setting(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != 0 ? std::atol(value) : fallback;
}

uint64_t hash_copy() {
  uint64_t hash = 1469598103934665603ull;
  const auto* words = reinterpret_cast<const uint64_t*>(screen.copy.data());
  size_t count = screen.copy.size() / 2;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ words[i]) * 1099511628211ull;
  return hash;
}

// Reads a part of the root into the copy.
void read_back(int x, int y, int w, int h) {
  x = std::max(0, x);
  y = std::max(0, y);
  w = std::min(w, screen.width - x);
  h = std::min(h, screen.height - y);
  if (w <= 0 || h <= 0) return;
  XImage* image = XGetImage(screen.display, screen.root, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return;
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      screen.copy[static_cast<size_t>(y + row) * screen.width + x + column] =
          static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
}

// Takes every damage event queued, reads the damaged parts back and returns
// whether there was any.
bool take_damage() {
  bool any = false;
  while (XPending(screen.display) > 0) {
    XEvent event;
    XNextEvent(screen.display, &event);
    if (event.type != screen.damage_event + XDamageNotify) continue;
    const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
    read_back(notify.area.x, notify.area.y, notify.area.width, notify.area.height);
    any = true;
  }
  XDamageSubtract(screen.display, screen.damage, None, None);
  return any;
}

// Collects samples until the screen has been still for quiet_ms, or max_ms.
std::vector<Sample> collect(int quiet_ms, int max_ms) {
  std::vector<Sample> samples;
  uint64_t start = monotonic_ns();
  uint64_t last = start;
  int fd = ConnectionNumber(screen.display);
  for (;;) {
    uint64_t now = monotonic_ns();
    if (now - last >= uint64_t(quiet_ms) * 1000000 || now - start >= uint64_t(max_ms) * 1000000) break;
    if (XPending(screen.display) == 0) {
      pollfd ready{fd, POLLIN, 0};
      poll(&ready, 1, 2);
      if (XPending(screen.display) == 0) continue;
    }
    uint64_t came = monotonic_ns();
    XSync(screen.display, False);  // every damage already made is in
    if (take_damage()) {
      samples.push_back({came, hash_copy()});
      last = came;
    }
  }
  return samples;
}

// The time from t0 to the first sample after it that equals the last one, in ms; -1 when none.
double time_to_final(const std::vector<Sample>& samples, uint64_t t0) {
  if (samples.empty()) return -1;
  uint64_t final_hash = samples.back().hash;
  for (const Sample& s : samples) {
    if (s.ns >= t0 && s.hash == final_hash) return double(s.ns - t0) / 1e6;
  }
  return -1;
}

void settle() {
  XSync(screen.display, False);
  take_damage();
  read_back(0, 0, screen.width, screen.height);
}

pid_t start(const std::vector<std::string>& command, const char* folder) {
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (folder != nullptr && chdir(folder) != 0) _exit(127);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void stop(pid_t pid) {
  kill(-pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  usleep(50000);
  settle();
}

// Nanoseconds on the CPU of every thread of pid (from /proc/PID/task/*/schedstat).
uint64_t cpu_ns(pid_t pid) {
  std::string folder = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(folder.c_str());
  if (tasks == nullptr) return 0;
  uint64_t total = 0;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    FILE* file = std::fopen((folder + "/" + entry->d_name + "/schedstat").c_str(), "r");
    if (file == nullptr) continue;
    unsigned long long ns = 0;
    if (std::fscanf(file, "%llu", &ns) == 1) total += ns;
    std::fclose(file);
  }
  closedir(tasks);
  return total;
}

long status_kib(pid_t pid, const char* field) {
  FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (file == nullptr) return 0;
  char line[256];
  long value = 0;
  size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, file)) {
    if (std::strncmp(line, field, length) == 0) value = std::atol(line + length);
  }
  std::fclose(file);
  return value;
}

// The top-level window that is mapped, last in stacking order.
Window top_window() {
  Window root_back = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(screen.display, screen.root, &root_back, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(screen.display, children[i], &attributes) && attributes.map_state == IsViewable)
      found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

void focus_top() {
  Window window = top_window();
  if (window != 0) XSetInputFocus(screen.display, window, RevertToPointerRoot, CurrentTime);
  XSync(screen.display, False);
}

// A key by its keysym, with Alt held when alt; returns the time of the press.
uint64_t press_key(KeySym symbol, bool alt) {
  KeyCode code = XKeysymToKeycode(screen.display, symbol);
  KeyCode alt_code = XKeysymToKeycode(screen.display, XK_Alt_L);
  if (alt) XTestFakeKeyEvent(screen.display, alt_code, True, CurrentTime);
  if (alt) XSync(screen.display, False);
  uint64_t t0 = monotonic_ns();
  XTestFakeKeyEvent(screen.display, code, True, CurrentTime);
  XTestFakeKeyEvent(screen.display, code, False, CurrentTime);
  if (alt) XTestFakeKeyEvent(screen.display, alt_code, False, CurrentTime);
  XFlush(screen.display);
  return t0;
}

double median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double worst(const std::vector<double>& values) {
  return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

void report(const char* what, double figure, double floor, const char* unit, const char* target, bool met) {
  int digits = figure < 0.1 && floor < 0.1 ? 4 : 2;  // idle CPU is a small fraction of a per cent
  std::printf("%-44s %9.*f %s  floor %9.*f %s  ratio %5.2f  target %-22s %s\n", what, digits, figure, unit, digits,
              floor, unit, floor > 0 ? figure / floor : 0.0, target, met ? "met" : "NOT met");
  std::fflush(stdout);
}

struct StartFigures {
  std::vector<double> ms;
  std::vector<double> peak_mib;
};

// Process start to the first complete picture, and the peak memory by then.
void time_start(const std::vector<std::string>& command, const char* folder, StartFigures* figures) {
  settle();
  uint64_t t0 = monotonic_ns();
  pid_t pid = start(command, folder);
  std::vector<Sample> samples = collect(400, 5000);
  figures->ms.push_back(time_to_final(samples, t0));
  figures->peak_mib.push_back(status_kib(pid, "VmHWM:") / 1024.0);
  stop(pid);
}

struct Key {
  const char* name;
  KeySym symbol;
  bool alt;
};

// Each key's time to its complete picture, rounds times over the keys.
std::vector<std::vector<double>> time_keys(const std::vector<std::string>& command, const char* folder,
                                           const std::vector<Key>& keys, int rounds) {
  settle();
  pid_t pid = start(command, folder);
  collect(400, 5000);
  focus_top();
  collect(200, 2000);
  std::vector<std::vector<double>> times(keys.size());
  for (int round = 0; round < rounds; ++round) {
    for (size_t k = 0; k < keys.size(); ++k) {
      uint64_t t0 = press_key(keys[k].symbol, keys[k].alt);
      times[k].push_back(time_to_final(collect(150, 3000), t0));
    }
  }
  stop(pid);
  return times;
}

// A launched program's end to the desktop again, through the loader, runs times.
std::vector<double> time_loader(const char* folder, int runs) {
  settle();
  std::string end_file = std::string(folder) + "/../bench-end";
  setenv("BENCH_END", end_file.c_str(), 1);
  pid_t pid = start({std::string(folder) + "/mibo.com"}, folder);
  collect(400, 5000);
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    focus_top();
    std::remove(end_file.c_str());
    press_key(XK_Return, false);
    std::vector<Sample> samples = collect(400, 5000);
    FILE* file = std::fopen(end_file.c_str(), "r");
    unsigned long long ended = 0;
    if (file == nullptr || std::fscanf(file, "%llu", &ended) != 1) ended = 0;
    if (file != nullptr) std::fclose(file);
    times.push_back(ended == 0 ? -1 : time_to_final(samples, ended));
  }
  stop(pid);
  return times;
}

// CPU of each program, all started together and left alone, as % of a core.
std::vector<double> idle_cpu(const std::vector<std::vector<std::string>>& commands, const char* folder, int seconds) {
  std::vector<pid_t> pids;
  for (const auto& command : commands) pids.push_back(start(command, folder));
  collect(400, 5000);
  sleep(1);
  std::vector<uint64_t> before;
  for (pid_t pid : pids) before.push_back(cpu_ns(pid));
  sleep(static_cast<unsigned>(seconds));
  std::vector<double> percent;
  for (size_t i = 0; i < pids.size(); ++i)
    percent.push_back(100.0 * double(cpu_ns(pids[i]) - before[i]) / (double(seconds) * 1e9));
  for (pid_t pid : pids) stop(pid);
  return percent;
}

// CPU of the program and of the X server while the pointer moves 50 times a second.
void pointer_cpu(const std::vector<std::string>& command, const char* folder, int seconds, double* program,
                 double* server) {
  settle();
  pid_t pid = start(command, folder);
  collect(400, 5000);
  pid_t xvfb = static_cast<pid_t>(setting("XVFB_PID", 0));
  uint64_t before = cpu_ns(pid);
  uint64_t server_before = xvfb != 0 ? cpu_ns(xvfb) : 0;
  uint64_t start_ns = monotonic_ns();
  int motions = seconds * 50;
  for (int i = 0; i < motions; ++i) {
    double angle = i * 0.05;
    int x = 320 + static_cast<int>(200 * std::cos(angle));
    int y = 240 + static_cast<int>(150 * std::sin(angle));
    XTestFakeMotionEvent(screen.display, -1, x, y, CurrentTime);
    XFlush(screen.display);
    uint64_t next = start_ns + uint64_t(i + 1) * 20000000ull;
    while (XPending(screen.display) > 0) {  // damage only taken, not read back: that is the server's work
      XEvent event;
      XNextEvent(screen.display, &event);
    }
    uint64_t now = monotonic_ns();
    if (next > now) usleep(static_cast<useconds_t>((next - now) / 1000));
  }
  double elapsed = double(monotonic_ns() - start_ns);
  *program = 100.0 * double(cpu_ns(pid) - before) / elapsed;
  *server = xvfb != 0 ? 100.0 * double(cpu_ns(xvfb) - server_before) / elapsed : 0;
  stop(pid);
}

// Linked as the program item 1 starts: notes when it ends.
// DOSBox started directly with conf, runs times: process start to the DOS
// program's complete picture; a key ends the program and DOSBox.
std::vector<double> time_dos_direct(const std::string& dosbox, const std::string& conf, int runs) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    settle();
    uint64_t t0 = monotonic_ns();
    pid_t pid = start({dosbox, "-userconf", "-conf", conf}, nullptr);
    times.push_back(time_to_final(collect(1500, 15000), t0));
    focus_top();
    press_key(XK_space, false);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  settle();
  return times;
}

// The menu through its loader with a DOS program as item 1, runs times: Enter
// to the DOS program's complete picture in DOSBox, and DOSBox's end (its
// window gone, the screen empty) to the complete desktop again.
void time_dos_menu(const char* folder, int runs, std::vector<double>* to_picture, std::vector<double>* back) {
  settle();
  uint64_t empty = hash_copy();  // the screen without a window: DOSBox has ended
  pid_t pid = start({std::string(folder) + "/mibo.com"}, folder);
  collect(400, 5000);
  for (int run = 0; run < runs; ++run) {
    focus_top();
    uint64_t t0 = press_key(XK_Return, false);
    to_picture->push_back(time_to_final(collect(1500, 15000), t0));
    focus_top();
    t0 = press_key(XK_space, false);
    std::vector<Sample> samples = collect(400, 10000);
    for (const Sample& sample : samples) {
      if (sample.hash == empty) {
        t0 = sample.ns;
        break;
      }
    }
    back->push_back(time_to_final(samples, t0));
  }
  stop(pid);
}

int stamp() {
  const char* path = std::getenv("BENCH_END");
  if (path == nullptr) return 1;
  FILE* file = std::fopen(path, "w");
  if (file == nullptr) return 1;
  std::fprintf(file, "%llu\n", static_cast<unsigned long long>(monotonic_ns()));
  std::fclose(file);
  return 0;
}

int open_screen() {
  screen.display = XOpenDisplay(nullptr);
  if (screen.display == nullptr) {
    std::fprintf(stderr, "window_pixels: no X display\n");
    return -1;
  }
  int error = 0;
  int event = 0;
  int major = 0;
  int minor = 0;
  if (!XDamageQueryExtension(screen.display, &screen.damage_event, &error) ||
      !XTestQueryExtension(screen.display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "window_pixels: the X server has no DAMAGE or XTEST\n");
    return -1;
  }
  screen.root = DefaultRootWindow(screen.display);
  screen.width = DisplayWidth(screen.display, DefaultScreen(screen.display));
  screen.height = DisplayHeight(screen.display, DefaultScreen(screen.display));
  screen.copy.assign(static_cast<size_t>(screen.width) * screen.height, 0);
  screen.damage = XDamageCreate(screen.display, screen.root, XDamageReportRawRectangles);
  XSync(screen.display, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* name = std::strrchr(argv[0], '/');
  if (std::strcmp(name != nullptr ? name + 1 : argv[0], "stamp") == 0) return stamp();
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_pixels BARE MENU_DIR\n");
    return 2;
  }
  if (open_screen() != 0) return 1;
  signal(SIGPIPE, SIG_IGN);
  const std::string bare = argv[1];
  const char* folder = argv[2];
  const std::vector<std::string> menu{std::string(folder) + "/mibomain.ovl"};
  int runs = static_cast<int>(setting("RUNS", 15));
  int rounds = static_cast<int>(setting("KEYS", 30));
  int idle_seconds = static_cast<int>(setting("IDLE_SECONDS", 30));
  int pointer_seconds = static_cast<int>(setting("POINTER_SECONDS", 10));

  // DOS_MENU_DIR and DOSBOX_DIRECT_CONF: only the launch of a DOS program in
  // DOSBox beside DOSBox started directly (bench/dosbox_launch.sh).
  const char* dos_menu = std::getenv("DOS_MENU_DIR");
  const char* direct_conf = std::getenv("DOSBOX_DIRECT_CONF");
  if (dos_menu != nullptr && direct_conf != nullptr) {
    std::vector<double> direct = time_dos_direct(bare, direct_conf, runs);
    std::vector<double> to_picture, back;
    time_dos_menu(dos_menu, runs, &to_picture, &back);
    double floor = median(direct);
    report("Enter on a DOS item -> its picture (median)", median(to_picture), floor, "ms", "<= 1.1 x DOSBox alone",
           median(to_picture) >= 0 && median(to_picture) <= 1.1 * floor);
    // The loader cycle's target: the bare SDL2 program's start (WINDOW_BARE) as its floor.
    StartFigures bare_start;
    const char* window_bare = std::getenv("WINDOW_BARE");
    for (int run = 0; window_bare != nullptr && run < runs; ++run) time_start({window_bare}, folder, &bare_start);
    double start_floor = median(bare_start.ms);
    report("DOSBox's end -> desktop again (median)", median(back), start_floor, "ms", "<= 1.5 x start floor",
           median(back) >= 0 && median(back) <= 1.5 * start_floor);
    return 0;
  }

  StartFigures bare_start;
  StartFigures menu_start;
  for (int run = 0; run < runs; ++run) {
    time_start({bare}, folder, &bare_start);
    time_start(menu, folder, &menu_start);
  }
  double floor_start = median(bare_start.ms);
  report("start -> complete desktop (median)", median(menu_start.ms), floor_start, "ms", "<= 1.1 x floor",
         median(menu_start.ms) <= 1.1 * floor_start);
  std::vector<double> loader = time_loader(folder, runs);
  report("program end -> desktop, via loader (median)", median(loader), floor_start, "ms", "<= 1.2 x start floor",
         median(loader) <= 1.2 * floor_start);

  // MIBO_COMMAND: the installed command, as a start from the desktop runs
  // it (its checks, the loader, the menu), beside the same floor.
  if (const char* command = std::getenv("MIBO_COMMAND")) {
    StartFigures desktop;
    for (int run = 0; run < runs; ++run) time_start({command}, folder, &desktop);
    report("mibo command -> complete desktop (median)", median(desktop.ms), floor_start, "ms", "(for reference)", true);
  }

  if (setting("START_ONLY", 0) != 0) return 0;

  std::vector<std::vector<double>> bare_keys = time_keys({bare}, folder, {{"Right", XK_Right, false}}, rounds);
  double floor_key = median(bare_keys[0]);
  const std::vector<Key> keys = {{"Right", XK_Right, false},
                                 {"Alt-B", XK_b, true},
                                 {"F10", XK_F10, false},
                                 {"Esc (menu)", XK_Escape, false},
                                 {"Esc (quit box)", XK_Escape, false},
                                 {"n (quit box)", XK_n, false}};
  std::vector<std::vector<double>> menu_keys = time_keys(menu, folder, keys, rounds);
  for (size_t k = 0; k < keys.size(); ++k) {
    if (setting("VERBOSE", 0) != 0) {
      std::vector<double> sorted = menu_keys[k];
      std::sort(sorted.begin(), sorted.end());
      std::printf("%s:", keys[k].name);
      for (double t : sorted) std::printf(" %.2f", t);
      std::printf("\n");
    }
    std::string what = std::string("key ") + keys[k].name + " -> picture (median)";
    double m = median(menu_keys[k]);
    report(what.c_str(), m, floor_key, "ms", "<= floor + 1 ms", m >= 0 && m <= floor_key + 1);
    what = std::string("key ") + keys[k].name + " (worst of " + std::to_string(rounds) + ")";
    double w = worst(menu_keys[k]);
    report(what.c_str(), w, worst(bare_keys[0]), "ms", "<= 8 ms", w >= 0 && w <= 8);
  }

  std::vector<double> idle = idle_cpu({{bare}, menu}, folder, idle_seconds);
  std::string what = "idle CPU over " + std::to_string(idle_seconds) + " s (% of a core)";
  report(what.c_str(), idle[1], idle[0], "% ", "<= 2 x floor or 0.02 %", idle[1] <= 2 * idle[0] || idle[1] <= 0.02);

  double bare_pointer = 0;
  double bare_server = 0;
  double menu_pointer = 0;
  double menu_server = 0;
  pointer_cpu({bare}, folder, pointer_seconds, &bare_pointer, &bare_server);
  pointer_cpu(menu, folder, pointer_seconds, &menu_pointer, &menu_server);
  report("pointer moving 50/s: CPU (% of a core)", menu_pointer, bare_pointer, "% ", "<= 2 x floor",
         menu_pointer <= 2 * bare_pointer);
  report("pointer moving 50/s: X server CPU", menu_server, bare_server, "% ", "(for reference)", true);
  double bare_peak = median(bare_start.peak_mib);
  double menu_peak = median(menu_start.peak_mib);
  report("peak memory (VmHWM, median)", menu_peak, bare_peak, "MB", "<= 1.3 x floor", menu_peak <= 1.3 * bare_peak);
  return 0;
}
