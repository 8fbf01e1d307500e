// Compares a window dump (xwd) of the 640 x 480 window with a snapshot (PNG)
// of the same screen. Without more arguments every pixel must be equal; with
// "cursor X Y" the pixels may differ only in the 16 x 16 box of the driver's
// arrow at X Y, which must be there (its tip black, its body white); with
// "placed SCALE LEFT TOP ROWS" a dump of any size (the screen, a window of
// another size) must hold the picture scaled and placed so, black around it.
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
  int width = WIDTH;
  int height = HEIGHT;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, width x height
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
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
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
  if (bits_per_pixel != 32 || width == 0 || height == 0 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "window dump is %ux%u at %u bits a pixel\n", width, height, bits_per_pixel);
    return false;
  }
  size_t offset = header_size + static_cast<size_t>(colours) * 12;
  if (data.size() < offset + static_cast<size_t>(bytes_per_line) * height) return false;
  picture->width = int(width);
  picture->height = int(height);
  picture->rgb.resize(size_t(width) * height);
  for (int y = 0; y < int(height); y++) {
    for (int x = 0; x < int(width); x++) {
      const uint8_t* p = &data[offset + static_cast<size_t>(y) * bytes_per_line + static_cast<size_t>(x) * 4];
      uint32_t pixel =
          byte_order == 0 ? (static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]) : big_endian(p);
      picture->rgb[size_t(y) * width + x] =
          channel(pixel, red_mask) << 16 | channel(pixel, green_mask) << 8 | channel(pixel, blue_mask);
    }
  }
  return true;
}

bool in_box(int x, int y, int box_x, int box_y) { return x >= box_x && x < box_x + 16 && y >= box_y && y < box_y + 16; }

// The dump must show the snapshot's first `rows` rows spread over 480 x
// scale rows, each pixel a scale x scale block, with its top left at (left,
// top), and black everywhere else. Shown row r holds source row r * rows /
// 480, so each source row is 1 or 2 rows tall at scale 1 for 350 rows.
int compare_placed(const Picture& snap, const Picture& dump, int scale, int left, int top, int rows) {
  std::vector<int> repeats(size_t(rows), 0);
  for (int r = 0; r < HEIGHT; r++) repeats[size_t(r * rows / HEIGHT)]++;
  for (int row = 0; row < rows; row++) {
    if (repeats[size_t(row)] < 1 || repeats[size_t(row)] > 2) {
      std::printf("source row %d is shown %d times\n", row, repeats[size_t(row)]);
      return 1;
    }
  }
  int differ = 0;
  for (int y = 0; y < dump.height; y++) {
    for (int x = 0; x < dump.width; x++) {
      int px = (x - left) / scale, shown = (y - top) / scale;
      bool inside = x >= left && y >= top && px < WIDTH && shown < HEIGHT;
      uint32_t expected = inside ? snap.rgb[size_t(shown * rows / HEIGHT) * WIDTH + px] : 0;
      uint32_t got = dump.rgb[size_t(y) * dump.width + x];
      if (got == expected) continue;
      if (differ == 0) std::printf("first difference at %d %d: expected %06X got %06X\n", x, y, expected, got);
      differ++;
    }
  }
  if (differ > 0) std::printf("%d pixels differ\n", differ);
  return differ > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool with_cursor = argc == 6 && std::strcmp(argv[3], "cursor") == 0;
  bool placed = argc == 8 && std::strcmp(argv[3], "placed") == 0;
  if (argc != 3 && !with_cursor && !placed) {
    std::fprintf(stderr, "usage: window_compare SNAP.png WINDOW.xwd [cursor X Y | placed SCALE LEFT TOP ROWS]\n");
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
  if (placed) {
    int scale = std::atoi(argv[4]), rows = std::atoi(argv[7]);
    if (scale < 1 || rows < 1 || rows > HEIGHT) return 2;
    return compare_placed(snap, window, scale, std::atoi(argv[5]), std::atoi(argv[6]), rows);
  }
  if (window.width != WIDTH || window.height != HEIGHT) {
    std::printf("the window is %dx%d, not %dx%d\n", window.width, window.height, WIDTH, HEIGHT);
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
      std::printf("no arrow at %d %d: tip %06X body %06X, %d pixels changed\n", cursor_x, cursor_y, tip, body, inside);
      return 1;
    }
  }
  return 0;
}
