// The pictures beside a DOS game that import-dos makes icons of: BMP and ICO
// as their readers decode them from bytes. The first input byte picks the
// reader; a picture read has all its pixels and a size within the bounds.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/picture_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> bytes(data + 1, data + size);
  Picture picture;
  std::string error;
  bool read = (data[0] & 1) ? decode_ico(bytes, &picture, &error) : decode_bmp(bytes, &picture, &error);
  if (read && (picture.width <= 0 || picture.height <= 0 || picture.width > 4096 || picture.height > 4096 ||
               picture.pixels.size() != size_t(picture.width) * size_t(picture.height)))
    __builtin_trap();
  return 0;
}
