// The test modem as a program of its own, for the shell tests: it writes the
// name of its pseudo-terminal to NAME_FILE, keeps what it received in
// RECEIVED_FILE (rewritten as bytes come) and, when it gets SIGTERM, its
// events one a line in EVENTS_FILE.
//   test_modem_pty NAME_FILE RECEIVED_FILE EVENTS_FILE [DIAL_RESULT ...]
#include <signal.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "tests/dialer/test_modem.h"

namespace {

void write_file(const std::string& path, const std::string& text) {
  std::string part = path + ".part";
  std::ofstream(part, std::ios::binary | std::ios::trunc) << text;
  std::rename(part.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: test_modem_pty NAME_FILE RECEIVED_FILE EVENTS_FILE [DIAL_RESULT ...]\n");
    return 64;
  }
  std::vector<std::string> results(argv + 4, argv + argc);
  if (results.empty()) results.push_back("CONNECT 1200");
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  TestModem modem(0, true, results);
  if (!modem.ready()) return 1;
  write_file(argv[1], modem.name() + "\n");
  std::string written;
  for (;;) {
    timespec tick{0, 20 * 1000 * 1000};
    if (sigtimedwait(&stop, nullptr, &tick) > 0) break;
    std::string received = modem.received();
    if (received != written) write_file(argv[2], written = received);
  }
  std::string events;
  for (const std::string& event : modem.events()) events += event + "\n";
  write_file(argv[3], events);
  write_file(argv[2], modem.received());
  return 0;
}
