// An SVG icon of an icon theme as import-desktop draws it with librsvg: a
// 64 x 64 icon of the 16 colours, or a message why not.
#include <string>

#include "commands/icon_theme.h"
#include "formats/icon_records.h"
#include "fuzz/fuzz_drive.h"
#include "fuzz/icon_checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_file("icon.svg", data, size);
  IndexedPicture icon;
  std::string error;
  bool made = icon_from_file(fuzz::drive_root() + "/icon.svg", &icon, &error);
  fuzz::expect_icon_or_reason(made, icon, error, "a refused SVG says why");
  return 0;
}
