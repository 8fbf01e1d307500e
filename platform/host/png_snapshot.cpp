// Snapshots: the screen as a 640 x 480 RGB PNG, straight from display memory
// (so without the mouse cursor), an EGA screen padded with black below. The
// same screen always gives the same bytes: no time stamp, fixed settings.
// Owns no state.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/host/host.h"
#include "platform/vga.h"

namespace {

constexpr int SNAP_WIDTH = 640;
constexpr int SNAP_HEIGHT = 480;

// The libpng part, kept apart so that its error jump leaves no object behind.
bool write_png(FILE* file, const uint8_t* rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, SNAP_WIDTH, SNAP_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < SNAP_HEIGHT; ++y) {
    png_write_row(png, rgb + static_cast<size_t>(y) * SNAP_WIDTH * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int png_write_screen(const char* path) {
  std::vector<uint8_t> rgb(static_cast<size_t>(SNAP_WIDTH) * SNAP_HEIGHT * 3, 0);
  if (vga_lines() > 0) vga_to_rgb(rgb.data());
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return -1;
  bool written = write_png(file, rgb.data());
  if (std::fclose(file) != 0) written = false;
  if (!written) {
    std::remove(path);
    return -1;
  }
  return 0;
}
