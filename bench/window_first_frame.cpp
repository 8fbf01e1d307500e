// Times from start to first presented frame, side by side: the bare SDL2
// program and a program on the window host, started one after the other RUNS
// times each. Each writes "first frame presented at N ns" (monotonic clock)
// to standard error; the time counts from just before the fork. Also reads
// the memory and threads each has at that moment.
// Usage: window_first_frame RUNS BARE PROGRAM [ARGUMENTS...]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Start {
  double first_frame_ms = -1;  // -1: no frame reported
  long rss_kib = 0;
  long threads = 0;
};

uint64_t monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

// VmRSS and Threads from /proc/PID/status.
void read_status(pid_t pid, Start* start) {
  std::string path = "/proc/" + std::to_string(pid) + "/status";
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return;
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) start->rss_kib = std::atol(line + 6);
    if (std::strncmp(line, "Threads:", 8) == 0) start->threads = std::atol(line + 8);
  }
  std::fclose(file);
}

// Reads the child's standard error until the stamp line, for at most 10 s.
uint64_t read_stamp(int fd) {
  std::string text;
  uint64_t deadline = monotonic_ns() + 10000000000ull;
  const char* marker = "first frame presented at ";
  while (monotonic_ns() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[512];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return 0;
    text.append(buffer, static_cast<size_t>(got));
    size_t at = text.find(marker);
    if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
      return std::strtoull(text.c_str() + at + std::strlen(marker), nullptr, 10);
    }
  }
  return 0;
}

Start run_once(char** argv) {
  Start start;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return start;
  uint64_t begin_ns = monotonic_ns();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], 2);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    execv(argv[0], argv);
    _exit(127);
  }
  close(pipe_fds[1]);
  uint64_t stamp_ns = read_stamp(pipe_fds[0]);
  if (stamp_ns > begin_ns) start.first_frame_ms = static_cast<double>(stamp_ns - begin_ns) / 1e6;
  read_status(pid, &start);
  kill(pid, SIGTERM);
  for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; i++) usleep(10000);
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(pipe_fds[0]);
  return start;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void report(const char* name, const std::vector<Start>& starts, double* median_ms) {
  std::vector<double> times;
  long rss = 0;
  long threads = 0;
  for (const Start& start : starts) {
    if (start.first_frame_ms < 0) continue;
    times.push_back(start.first_frame_ms);
    rss = std::max(rss, start.rss_kib);
    threads = std::max(threads, start.threads);
  }
  *median_ms = median(times);
  double best = times.empty() ? 0 : *std::min_element(times.begin(), times.end());
  std::printf("%-24s median %7.2f ms  best %7.2f ms  (%zu of %zu runs)  RSS %ld KiB  threads %ld\n", name,
              *median_ms, best, times.size(), starts.size(), rss, threads);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: window_first_frame RUNS BARE PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  int runs = std::max(1, std::atoi(argv[1]));
  setenv("MIBO_REPORT_FIRST_FRAME", "1", 1);
  char* bare[] = {argv[2], nullptr};
  std::vector<Start> bare_starts;
  std::vector<Start> program_starts;
  run_once(bare);  // warm the caches of both once, untimed
  run_once(argv + 3);
  for (int i = 0; i < runs; i++) {
    bare_starts.push_back(run_once(bare));
    program_starts.push_back(run_once(argv + 3));
  }
  double bare_ms = 0;
  double program_ms = 0;
  report("bare SDL2 program", bare_starts, &bare_ms);
  const char* slash = std::strrchr(argv[3], '/');
  report(slash != nullptr ? slash + 1 : argv[3], program_starts, &program_ms);
  if (bare_ms <= 0 || program_ms <= 0) {
    std::printf("no first frame reported\n");
    return 1;
  }
  double ratio = program_ms / bare_ms;
  std::printf("ratio %.2f (target at most 1.50): %s\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
  return ratio <= 1.5 ? 0 : 1;
}
