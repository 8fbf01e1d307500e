// Compares a window dump (xwd) of the 640 x 480 window with a snapshot (PNG)
// of the same screen. Without more arguments every pixel must be equal; with
// "cursor X Y" the pixels may differ only in the 16 x 16 box of the driver's
// arrow at X Y, which must be there (its tip black, its body white).
// Exit status 0 when they match, 1 with a line saying why not.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

struct Picture {
  std::vector<uint32_t> rgb;  // 0xRRGGBB, WIDTH x HEIGHT
};

bool read_png(const char* path, Picture* picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  if (image.width != WIDTH || image.height != HEIGHT) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  picture->rgb.resize(WIDTH * HEIGHT);
  for (int i = 0; i < WIDTH * HEIGHT; i++) {
    picture->rgb[i] = static_cast<uint32_t>(bytes[i * 3] << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2]);
  }
  return true;
}

uint32_t big_endian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The colour a mask selects, scaled to 8 bits.
uint32_t channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & 1u << shift)) shift++;
  uint32_t value = (pixel & mask) >> shift;
  uint32_t maximum = mask >> shift;
  return value * 255 / maximum;
}

// An XWD file of a 24- or 32-bit TrueColor window: a header of 25 big-endian
// 32-bit fields, the window name, the colour map, then the pixel rows.
bool read_xwd(const char* path, Picture* picture) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::vector<uint8_t> data;
  uint8_t block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) data.insert(data.end(), block, block + got);
  std::fclose(file);
  if (data.size() < 100) return false;
  auto field = [&](int index) { return big_endian(&data[static_cast<size_t>(index) * 4]); };
  uint32_t header_size = field(0);
  uint32_t width = field(4);
  uint32_t height = field(5);
  uint32_t byte_order = field(7);  // 0 least significant byte first
  uint32_t bits_per_pixel = field(11);
  uint32_t bytes_per_line = field(12);
  uint32_t red_mask = field(14);
  uint32_t green_mask = field(15);
  uint32_t blue_mask = field(16);
  uint32_t colours = field(19);
  if (width != WIDTH || height != HEIGHT || bits_per_pixel != 32) {
    std::fprintf(stderr, "window dump is %ux%u at %u bits a pixel\n", width, height, bits_per_pixel);
    return false;
  }
  size_t offset = header_size + static_cast<size_t>(colours) * 12;
  if (data.size() < offset + static_cast<size_t>(bytes_per_line) * HEIGHT) return false;
  picture->rgb.resize(WIDTH * HEIGHT);
  for (int y = 0; y < HEIGHT; y++) {
    for (int x = 0; x < WIDTH; x++) {
      const uint8_t* p = &data[offset + static_cast<size_t>(y) * bytes_per_line + static_cast<size_t>(x) * 4];
      uint32_t pixel = byte_order == 0 ? (static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0])
                                       : big_endian(p);
      picture->rgb[y * WIDTH + x] =
          channel(pixel, red_mask) << 16 | channel(pixel, green_mask) << 8 | channel(pixel, blue_mask);
    }
  }
  return true;
}

bool in_box(int x, int y, int box_x, int box_y) {
  return x >= box_x && x < box_x + 16 && y >= box_y && y < box_y + 16;
}

}  // namespace

int main(int argc, char** argv) {
  bool with_cursor = argc == 6 && std::strcmp(argv[3], "cursor") == 0;
  if (argc != 3 && !with_cursor) {
    std::fprintf(stderr, "usage: window_compare SNAP.png WINDOW.xwd [cursor X Y]\n");
    return 2;
  }
  Picture snap;
  Picture window;
  if (!read_png(argv[1], &snap)) {
    std::printf("cannot read the snapshot %s\n", argv[1]);
    return 1;
  }
  if (!read_xwd(argv[2], &window)) {
    std::printf("cannot read the window dump %s\n", argv[2]);
    return 1;
  }
  int cursor_x = with_cursor ? std::atoi(argv[4]) : -100;
  int cursor_y = with_cursor ? std::atoi(argv[5]) : -100;
  int outside = 0;
  int inside = 0;
  for (int y = 0; y < HEIGHT; y++) {
    for (int x = 0; x < WIDTH; x++) {
      if (snap.rgb[y * WIDTH + x] == window.rgb[y * WIDTH + x]) continue;
      if (in_box(x, y, cursor_x, cursor_y)) {
        inside++;
      } else {
        if (outside == 0) {
          std::printf("first difference at %d %d: snapshot %06X window %06X\n", x, y, snap.rgb[y * WIDTH + x],
                      window.rgb[y * WIDTH + x]);
        }
        outside++;
      }
    }
  }
  if (outside > 0) {
    std::printf("%d pixels differ\n", outside);
    return 1;
  }
  if (with_cursor) {
    uint32_t tip = window.rgb[cursor_y * WIDTH + cursor_x];
    uint32_t body = window.rgb[(cursor_y + 4) * WIDTH + cursor_x + 1];
    if (tip != 0x000000 || body != 0xFFFFFF || inside < 20) {
      std::printf("no arrow at %d %d: tip %06X body %06X, %d pixels changed\n", cursor_x, cursor_y, tip, body,
                  inside);
      return 1;
    }
  }
  return 0;
}
