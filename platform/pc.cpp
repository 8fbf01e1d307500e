// The PC as a whole: picks the host (MIBO_HOST: window by default, or script
// with MIBO_SCRIPT), sets up DOS and the mouse driver, dispatches every poll to
// the host and keeps the orderly end asked for by a signal or a closed window,
// and the loader's marks. Owns the PcState record and pc_end_flag.
#include "platform/pc.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "settings/config.h"
#include "platform/dos.h"
#include "platform/host/host.h"
#include "platform/host_file.h"
#include "platform/mouse.h"

volatile bool pc_end_flag = false;

namespace {

constexpr uint64_t DAY_MS = 24ull * 60 * 60 * 1000;
constexpr const char* HOST_END_MARK_VARIABLE = "MIBO_HOST_END_MARK";
constexpr const char* START_FAILED_MARK_VARIABLE = "MIBO_START_FAILED_MARK";
constexpr const char* LAUNCH_FAILURE_MARK_VARIABLE = "MIBO_LAUNCH_FAILURE_MARK";
constexpr const char* LAST_LAUNCH_FAILURE_VARIABLE = "MIBO_LAST_LAUNCH_FAILURE";

enum class Host {
  none,    // no host started (tests of the platform itself): time passes 1 ms a poll
  window,  // the SDL window
  script,  // the script host with virtual time
};

struct PcState {
  Host host = Host::none;
  bool stop_registered = false;     // pc_stop is in the atexit list
  uint64_t idle_clock_ms = 0;       // the clock while no host runs
  uint64_t day_start_ms = 0;        // the time of day when the window host's clock read 0
  std::string host_end_mark;        // MIBO_HOST_END_MARK as pc_start found it, "" for none
  std::string start_failed_mark;    // MIBO_START_FAILED_MARK as pc_start found it, "" for none
  std::string launch_failure;       // MIBO_LAUNCH_FAILURE_MARK: where this run's failed start is told
  std::string last_launch_failure;  // MIBO_LAST_LAUNCH_FAILURE: what the run before may have told
};

PcState pc;

void request_end(int) { pc_end_flag = true; }

// The local time of day in milliseconds now.
uint64_t local_time_of_day_ms() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  time_t seconds = now.tv_sec;
  tm local{};
  localtime_r(&seconds, &local);
  uint64_t day_seconds = static_cast<uint64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec;
  return day_seconds * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

void stop_at_exit() { pc_stop(); }

// The loader names its marks in MIBO_HOST_END_MARK, MIBO_START_FAILED_MARK,
// MIBO_LAUNCH_FAILURE_MARK and MIBO_LAST_LAUNCH_FAILURE; they are taken here
// and not handed on, so a program started in overlay mode never makes or
// reads them.
void take_mark(const char* variable, std::string* mark) {
  const char* named = std::getenv(variable);
  if (named == nullptr) return;
  *mark = named;
  unsetenv(variable);
}

void make_mark(const std::string& mark) {
  if (mark.empty()) return;
  int fd = open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

int start_host(const char* program_name) {
  const char* host_name = setting_text("MIBO_HOST");
  const char* mouse = setting_text("MIBO_MOUSE");
  mouse_driver_set_installed(!(mouse != nullptr && strcasecmp(mouse, "none") == 0));
  dos_init();
  pc_end_flag = false;
  std::signal(SIGTERM, request_end);
  std::signal(SIGINT, request_end);
  // The terminal the menu was started in was closed; under nohup it stays ignored.
  if (std::signal(SIGHUP, request_end) == SIG_IGN) std::signal(SIGHUP, SIG_IGN);
  if (host_name == nullptr || strcasecmp(host_name, "window") == 0) {
    if (window_host_start(program_name) != 0) {
      pc_mark_host_end();
      std::exit(EXIT_UNAVAILABLE);
    }
    pc.host = Host::window;
    uint64_t clock_ms = window_host_clock_ms();
    pc.day_start_ms = (local_time_of_day_ms() + DAY_MS - clock_ms % DAY_MS) % DAY_MS;
  } else {
    const char* script = setting_text("MIBO_SCRIPT");
    if (script == nullptr) {
      std::fprintf(stderr, "%s: MIBO_HOST=script needs MIBO_SCRIPT=FILE\n", program_name);
      pc_mark_host_end();
      std::exit(EXIT_CONFIG);
    }
    if (script_host_start(program_name, script) != 0) return -1;
    pc.host = Host::script;
  }
  if (!pc.stop_registered) {
    std::atexit(stop_at_exit);
    pc.stop_registered = true;
  }
  return 0;
}

}  // namespace

void pc_mark_host_end() { make_mark(pc.host_end_mark); }

void pc_mark_start_failed() { make_mark(pc.start_failed_mark); }

void pc_tell_launch_failure(const std::string& text) {
  if (pc.launch_failure.empty()) return;
  // A name the loader made fresh for this run: anything already there is
  // not this run's and is left alone.
  int fd = open(pc.launch_failure.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // A short write leaves a text without its last line feed, which the
  // reader refuses.
  ssize_t written = write(fd, text.data(), text.size());
  static_cast<void>(written);
  close(fd);
}

bool pc_take_launch_failure(std::string* text, long max_bytes) {
  text->clear();
  if (pc.last_launch_failure.empty()) return false;
  std::string name = pc.last_launch_failure;
  pc.last_launch_failure.clear();
  bool read = host_read_text(name, text, max_bytes) == 0;
  unlink(name.c_str());
  if (!read) text->clear();
  return read;
}

int pc_start(const char* program_name) {
  if (pc.host != Host::none) return 0;
  take_mark(HOST_END_MARK_VARIABLE, &pc.host_end_mark);
  take_mark(START_FAILED_MARK_VARIABLE, &pc.start_failed_mark);
  take_mark(LAUNCH_FAILURE_MARK_VARIABLE, &pc.launch_failure);
  take_mark(LAST_LAUNCH_FAILURE_VARIABLE, &pc.last_launch_failure);
  if (config_load(program_name) != 0) {
    pc_mark_host_end();
    std::exit(EXIT_CONFIG);
  }
  if (start_host(program_name) == 0) return 0;
  pc_mark_host_end();
  return -1;
}

int pc_check_display(const char* program_name) {
  const char* host_name = setting_text("MIBO_HOST");
  if (host_name != nullptr && strcasecmp(host_name, "window") != 0) return 0;
  return window_host_probe(program_name) == 0 ? 0 : EXIT_UNAVAILABLE;
}

bool pc_host_is_window() { return pc.host == Host::window; }

bool pc_host_waits_on_descriptors() { return pc.host == Host::window && window_host_waits_on_descriptors(); }

void pc_stop() {
  Host stopping = pc.host;
  if (stopping == Host::none) return;
  // The clock goes on from where the host left it, for code that still runs.
  pc.idle_clock_ms = pc_clock_ms();
  pc.host = Host::none;
  if (stopping == Host::window) window_host_stop();
  if (stopping == Host::script) script_host_stop();
}

namespace {

// One poll of whichever host runs: waiting (for input) or not, and for the
// window the clock reading the program waits until (0 for none).
void poll_host(bool waiting, uint64_t until_ms) {
  switch (pc.host) {
    case Host::none:
      pc.idle_clock_ms++;
      break;
    case Host::window:
      window_host_poll(waiting, until_ms);
      break;
    case Host::script:
      script_host_poll(waiting);
      break;
  }
}

}  // namespace

void pc_poll() { poll_host(false, 0); }

void pc_poll_until(uint64_t clock_ms) { poll_host(false, clock_ms == 0 ? 1 : clock_ms); }

void pc_poll_waiting() { poll_host(true, 0); }

void pc_poll_waiting_until(uint64_t clock_ms) { poll_host(true, clock_ms == 0 ? 1 : clock_ms); }

uint16_t pc_reads_per_tick() {
  // A tick of 54.9 ms holds 55 polls of 1 ms.
  constexpr uint16_t READS_OF_VIRTUAL_TICK = 55 - 2;
  return pc.host == Host::window ? window_host_reads_per_tick() : READS_OF_VIRTUAL_TICK;
}

uint64_t pc_clock_ms() {
  switch (pc.host) {
    case Host::none:
      return pc.idle_clock_ms;
    case Host::window:
      return window_host_clock_ms();
    case Host::script:
      return script_host_clock_ms();
  }
  return 0;
}

uint64_t pc_time_of_day_ms() {
  uint64_t offset_ms = pc.host == Host::window ? pc.day_start_ms : 0;
  return (offset_ms + pc_clock_ms()) % DAY_MS;
}

std::string pc_clipboard_text() {
  switch (pc.host) {
    case Host::none:
      break;
    case Host::window:
      return window_host_clipboard_text();
    case Host::script:
      return script_host_clipboard_text();
  }
  return "";
}

bool pc_end_requested() { return pc_end_flag; }
