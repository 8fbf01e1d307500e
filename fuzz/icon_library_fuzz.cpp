// miboicon.whf as the menu, the picker and the editor use it: opened, icons
// read by number and in sequence, drawn, one written back and one appended.
#include "fuzz/fuzz_drive.h"
#include "screen/graphics.h"
#include "icons/icon_library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  if (graphics_start(0) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_file(ICON_LIBRARY_NAME, data, size);
  if (open_icon_library() != 0) return 0;
  uint16_t count = icon_library.count;
  for (uint16_t i = 0; i < 4 && i < count; ++i) {
    read_icon(i);
    draw_icon(100 + 70 * i, 100, i % 2);
  }
  read_icon(count);  // one the library does not hold: a blank image
  read_icon(0xFFFF);
  draw_icon(-10, 470, 1);
  if (count > 1) {
    seek_icon(uint16_t(count - 2));
    read_next_icon();
    read_next_icon();
    read_next_icon();  // past the last
  }
  if (count > 0) write_icon(0);
  if (write_icon(count) == 0) ++icon_library.count;
  close_icon_library();
  return 0;
}
