// The request file of `mibo --dial`, read and removed by the running menu:
// under a folder watch when the host has one (the idle menu sleeps until the
// file comes), else at most twice a second. Owns `dial_request`.
#include "dialer/dial_request.h"

#include <cstdint>
#include <vector>

#include "platform/dos.h"
#include "platform/folder_watch.h"
#include "platform/pc.h"

namespace {

constexpr uint64_t DIAL_REQUEST_PERIOD_MS = 500;
// Anything longer is no request of mibo's.
constexpr long DIAL_REQUEST_FILE_MAX = 256;

struct DialRequestLook {
  bool started = false;  // the first look has set up the watch (or not)
  bool watched = false;  // the folder watch wakes the menu for the file
  uint64_t next_ms = 0;  // without a watch: the clock of the next look
};
DialRequestLook dial_request;

// Whether the file is to be looked at now: at the watch's news, or on the
// clock without one.
bool time_to_look() {
  if (!dial_request.started) {
    dial_request.started = true;
    dial_request.watched = folder_watch_start(DIAL_REQUEST_FILE_NAME);
  }
  if (dial_request.watched) return folder_watch_take();
  uint64_t now_ms = pc_clock_ms();
  if (now_ms < dial_request.next_ms) return false;
  dial_request.next_ms = now_ms + DIAL_REQUEST_PERIOD_MS;
  return true;
}

}  // namespace

bool dial_request_take(std::string* number) {
  if (!time_to_look()) return false;
  if (dos_access(DIAL_REQUEST_FILE_NAME) != 0) return false;
  std::vector<uint8_t> bytes;
  int read = dos_read_file(DIAL_REQUEST_FILE_NAME, &bytes, DIAL_REQUEST_FILE_MAX);
  dos_unlink(DIAL_REQUEST_FILE_NAME);
  if (read != 0) return false;
  std::string text(bytes.begin(), bytes.end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty() || text.size() > DIAL_REQUEST_MAX) return false;
  for (char c : text)
    if (uint8_t(c) < 0x20 || uint8_t(c) >= 0x7F) return false;
  *number = text;
  return true;
}

uint64_t dial_request_next_look_ms() { return dial_request.watched ? 0 : dial_request.next_ms; }
