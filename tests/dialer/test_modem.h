// A Hayes-style modem on a pseudo-terminal for the dialer's tests: the test
// holds the master side, the port opens the slave that MIBO_COMn names. A
// thread records every byte the dialer sends and acts as a modem does: in
// command mode it answers AT command lines (a dial with the next of its dial
// results, ERROR while off-hook; ATH hangs up); after CONNECT it is online,
// where only "+++" with a guard time of quiet before and after it brings it
// back to command mode (still off-hook), so "++++" is data. The guard time
// is real time, as a modem's is.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestModem {
 public:
  using Clock = std::chrono::steady_clock;

  // port 0 is COM1. answering false: the modem records but never answers.
  // dial_results: what successive dials get ("BUSY", "CONNECT 1200"); the
  // last one holds for every later dial.
  TestModem(int port, bool answering, std::vector<std::string> dial_results = {"CONNECT 1200"}, int guard_ms = 600)
      : answering_(answering), dial_results_(std::move(dial_results)), guard_(std::chrono::milliseconds(guard_ms)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_name_ = ptsname(master_);
    // Holding the slave open keeps the master readable before the dialer opens it.
    keeper_ = open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    // Raw from the start: no echo of what the modem sends before the port is set up.
    termios mode{};
    if (tcgetattr(keeper_, &mode) == 0) {
      cfmakeraw(&mode);
      tcsetattr(keeper_, TCSANOW, &mode);
    }
    variable_ = "MIBO_COM" + std::to_string(port + 1);
    setenv(variable_.c_str(), slave_name_.c_str(), 1);
    thread_ = std::thread([this] { run(); });
  }
  ~TestModem() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (keeper_ >= 0) close(keeper_);
    if (master_ >= 0) close(master_);
    if (!variable_.empty()) unsetenv(variable_.c_str());
  }
  TestModem(const TestModem&) = delete;
  TestModem& operator=(const TestModem&) = delete;

  bool ready() const { return master_ >= 0 && !slave_name_.empty(); }
  // The tty a port opens: the pseudo-terminal's slave.
  const std::string& name() const { return slave_name_; }

  // Everything received so far.
  std::string received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  // Waits (up to 5 s of real time) until at least bytes have come in.
  std::string received_at_least(size_t bytes) {
    for (int i = 0; i < 5000 && received().size() < bytes; i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return received();
  }
  // What the modem did, one word a thing: "dial ATDT123 BUSY", "escape",
  // "hang up", "dial ATDT1 ERROR" (off-hook).
  std::vector<std::string> events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  bool off_hook() {
    std::lock_guard<std::mutex> lock(mutex_);
    return off_hook_;
  }
  // Bytes the modem sends unasked (a RING, a stale result code).
  void send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
  }

 private:
  void note(const std::string& event) { events_.push_back(event); }
  void answer(const std::string& result) { send("\r\n" + result + "\r\n"); }

  // A command line in command mode; what comes before "AT" is noise.
  void command(std::string line) {
    for (char& c : line)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    size_t at = line.find("AT");
    if (at == std::string::npos) return;
    line = line.substr(at);
    std::lock_guard<std::mutex> lock(mutex_);
    if (line.compare(0, 3, "ATD") == 0) {
      if (off_hook_) {
        note("dial " + line + " ERROR");
        answer("ERROR");
        return;
      }
      std::string result = dial_results_[std::min(dials_, dial_results_.size() - 1)];
      dials_++;
      note("dial " + line + " " + result);
      if (result.compare(0, 7, "CONNECT") == 0 || line.back() == ';') {
        off_hook_ = true;
        online_ = result.compare(0, 7, "CONNECT") == 0;
      }
      answer(result);
    } else if (line.compare(0, 3, "ATH") == 0) {
      if (off_hook_) note("hang up");
      off_hook_ = false;
      answer("OK");
    } else {
      answer("OK");
    }
  }

  // A byte online: data, unless it is part of an escape.
  void online_byte(char byte, Clock::time_point now) {
    bool quiet_before = now - last_byte_ >= guard_;
    if (byte == '+' && (pluses_ == 0 ? quiet_before : pluses_ < 3)) {
      pluses_++;
      if (pluses_ == 3) escape_at_ = now;
    } else {
      pluses_ = 0;  // a fourth '+' or data: no escape
    }
  }

  void run() {
    std::string line;
    last_byte_ = Clock::now() - guard_;
    while (!stop_) {
      pollfd ready{master_, POLLIN, 0};
      int got = poll(&ready, 1, 5);
      Clock::time_point now = Clock::now();
      if (online_ && pluses_ == 3 && now - escape_at_ >= guard_) {
        // "+++" and a guard time of quiet after it: command mode, still off-hook.
        pluses_ = 0;
        online_ = false;
        std::lock_guard<std::mutex> lock(mutex_);
        note("escape");
        answer("OK");
      }
      if (got <= 0 || !(ready.revents & POLLIN)) continue;
      char byte = 0;
      if (read(master_, &byte, 1) != 1) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        received_ += byte;
      }
      if (answering_ && online_) {
        online_byte(byte, now);
      } else if (answering_) {
        if (byte == '\r') {
          command(line);
          line.clear();
        } else if (byte != '\n') {
          line += byte;
        }
      }
      last_byte_ = now;
    }
  }

  bool answering_;
  std::vector<std::string> dial_results_;
  Clock::duration guard_;
  int master_ = -1;
  int keeper_ = -1;
  std::string slave_name_;
  std::string variable_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
  std::vector<std::string> events_;
  size_t dials_ = 0;
  bool off_hook_ = false;
  // Only the modem's thread touches these.
  bool online_ = false;
  int pluses_ = 0;
  Clock::time_point last_byte_{};
  Clock::time_point escape_at_{};
};
