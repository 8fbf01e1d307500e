// c:\autoexec.bat as the Installer updates it: after an update that
// succeeded the file holds the start commands, a second update changes
// nothing, the bytes before the last text byte stay, and the file is never
// shortened. The first input byte picks the directory tail.
#include <string>

#include "fuzz/fuzz_drive.h"
#include "loaderpath/loader_path.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const tails[] = {"mibo", "apps\\mibo", "MIBO", ""};
  const char* tail = tails[data[0] % 4];
  fuzz::write_file("autoexec.bat", data + 1, size - 1);
  std::string before = fuzz::read_file("autoexec.bat");
  if (append_autoexec_lines(tail) != 0) {
    fuzz::expect(fuzz::read_file("autoexec.bat") == before, "a failed update leaves the file");
    return 0;
  }
  std::string after = fuzz::read_file("autoexec.bat");
  const auto* bytes = reinterpret_cast<const unsigned char*>(after.data());
  fuzz::expect(after.size() >= before.size(), "the file is never shortened");
  fuzz::expect(autoexec_has_start_lines(bytes, long(after.size()), tail), "the start commands are there");
  long kept = autoexec_append_offset(reinterpret_cast<const unsigned char*>(before.data()), long(before.size()));
  fuzz::expect(kept > 0 && after.compare(0, size_t(kept), before, 0, size_t(kept)) == 0, "the user's lines stay");
  fuzz::expect(append_autoexec_lines(tail) == 0 && fuzz::read_file("autoexec.bat") == after,
               "a second update adds nothing");
  return 0;
}
