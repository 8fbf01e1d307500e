// A PNG given to mibo-menu add --icon-png, or found in an icon theme: read
// within its bounds (a header claiming a huge picture is refused before its
// pixels take memory) and made a 64 x 64 icon of the 16 colours, or refused.
#include <string>

#include "formats/icon_records.h"
#include "formats/whf_file.h"
#include "fuzz/fuzz_drive.h"
#include "fuzz/icon_checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_file("icon.png", data, size);
  IndexedPicture icon;
  std::string error;
  bool made = png_to_icon(fuzz::drive_root() + "/icon.png", Dither::pattern, &icon, &error);
  fuzz::expect_icon_or_reason(made, icon, error, "a refused PNG says why");
  return 0;
}
