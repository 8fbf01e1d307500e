// The request file of `mibo --dial`, read and removed by the running menu.
// Owns `dial_request_next_ms`.
#include "dialer/dial_request.h"

#include <cstdint>
#include <vector>

#include "platform/dos.h"
#include "platform/pc.h"

namespace {

constexpr uint64_t DIAL_REQUEST_PERIOD_MS = 500;
// Anything longer is no request of mibo's.
constexpr long DIAL_REQUEST_FILE_MAX = 256;

uint64_t dial_request_next_ms = 0;

}  // namespace

bool dial_request_take(std::string* number) {
  uint64_t now_ms = pc_clock_ms();
  if (now_ms < dial_request_next_ms) return false;
  dial_request_next_ms = now_ms + DIAL_REQUEST_PERIOD_MS;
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

uint64_t dial_request_next_look_ms() { return dial_request_next_ms; }
