// The script language as the script host reads a script: every text either
// parses into steps or gives one error naming its line, kept short.
#include <string>

#include "platform/host/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size), error;
  if (!script_host_parse(text, &error)) {
    if (error.find(": error: ") == std::string::npos || error.size() > 200) __builtin_trap();
  }
  return 0;
}
