// A PNG given to mibo-menu add --icon-png, or found in an icon theme: read
// within its bounds (a header claiming a huge picture is refused before its
// pixels take memory) and made a 64 x 64 icon of the 16 colours, or refused.
#include <string>

#include "formats/icon_records.h"
#include "formats/whf_file.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_file("icon.png", data, size);
  IndexedPicture icon;
  std::string error;
  if (!png_to_icon(fuzz::drive_root() + "/icon.png", Dither::pattern, &icon, &error)) {
    fuzz::expect(!error.empty(), "a refused PNG says why");
    return 0;
  }
  fuzz::expect(
      icon.width == ICON_SIZE && icon.height == ICON_SIZE && icon.colours.size() == size_t(ICON_SIZE) * ICON_SIZE,
      "an icon is 64 x 64");
  for (uint8_t colour : icon.colours) fuzz::expect(colour < 16, "an icon holds the 16 colours only");
  return 0;
}
