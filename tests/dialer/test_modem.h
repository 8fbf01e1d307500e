// A Hayes-style modem on a pseudo-terminal for the dialer's tests: the test
// holds the master side, the port opens the slave that MIBO_COMn names. A
// thread records every byte the dialer sends and answers command lines as a
// modem does (OK, CONNECT after a dial, OK after the escape).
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

class TestModem {
 public:
  // port 0 is COM1. answering false: the modem records but never answers.
  TestModem(int port, bool answering) : answering_(answering) {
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
  // Bytes the modem sends unasked (a RING, a stale result code).
  void send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
  }

 private:
  void run() {
    std::string line;
    while (!stop_) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 5) <= 0 || !(ready.revents & POLLIN)) continue;
      char byte = 0;
      if (read(master_, &byte, 1) != 1) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        received_ += byte;
      }
      if (!answering_) continue;
      line += byte;
      if (line.size() >= 3 && line.compare(line.size() - 3, 3, "+++") == 0) {
        send("\r\nOK\r\n");  // the escape: back in command mode
        line.clear();
      } else if (byte == '\r') {
        bool dial = line.size() >= 4 && (line.compare(0, 4, "atdt") == 0 || line.compare(0, 4, "ATDT") == 0);
        send(dial ? "\r\nCONNECT 1200\r\n" : "\r\nOK\r\n");
        line.clear();
      }
    }
  }

  bool answering_;
  int master_ = -1;
  int keeper_ = -1;
  std::string slave_name_;
  std::string variable_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
};
