// The background picture miboback.whf as the Menu program draws it on the
// desktop, and the .whf files (picture and icon library) as the picture
// converters read them. The first input byte picks the converter's reader.
#include <string>
#include <vector>

#include "fuzz/fuzz_drive.h"
#include "hangul/font.h"
#include "screen/graphics.h"
#include "menu/item_grid.h"
#include "formats/whf_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  if (graphics_start(0) != 0 || font_init() != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::write_file(BACK_PICTURE_NAME, data + 1, size - 1);
  draw_back_picture();
  std::string path = fuzz::drive_root() + "/" + BACK_PICTURE_NAME, error;
  if (data[0] & 1) {
    std::vector<IndexedPicture> icons;
    if (read_icon_library(path, &icons, &error))
      for (const IndexedPicture& icon : icons)
        fuzz::expect(icon.colours.size() == size_t(icon.width) * size_t(icon.height), "an icon has all its pixels");
  } else {
    IndexedPicture picture;
    if (read_back_picture(path, &picture, &error))
      fuzz::expect(picture.colours.size() == size_t(picture.width) * size_t(picture.height),
                   "the picture has all its pixels");
  }
  return 0;
}
