// The drawing library: images in the planar layout and their five operations,
// image sizes at the 64 KiB edge, lines and rectangles in XOR mode, bars and
// fill patterns, clipping, and adapter detection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graph.h"
#include "platform/vga.h"

namespace {

// Each word holds one byte from each of the four planes at the same address, so comparing two
// snapshots shows a change in any plane.
std::vector<uint32_t> screen() { return std::vector<uint32_t>(vga_memory, vga_memory + VGA_PLANE_BYTES); }

// A background where neighbouring pixels differ in every plane somewhere.
uint8_t background(int x, int y) { return uint8_t((x * 7 + y * 3 + (x >> 3)) & 15); }

// The pixels are set through vga_set_pixel and not through the drawing calls under test, so the
// current colour, fill style and write mode play no part.
void paint_background() {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < VGA_WIDTH; ++x) vga_set_pixel(x, y, background(x, y));
}

int changed_pixels(const std::vector<uint32_t>& before) {
  int count = 0;
  for (int a = 0; a < VGA_PLANE_BYTES; ++a) {
    uint32_t diff = before[a] ^ vga_memory[a];
    // Folding the four plane bytes into one gives a single bit per pixel, however many planes
    // changed. A pixel going from 0 to 15 differs in all four bytes but still counts as 1.
    uint8_t any = uint8_t(diff | diff >> 8 | diff >> 16 | diff >> 24);
    count += __builtin_popcount(any);
  }
  return count;
}

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The adapter must be chosen before initgraph. GraphStartTest changes the same variable within
    // this process, so the fixture sets it afresh for every test.
    setenv("MIBO_ADAPTER", "vga", 1);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
  }
  void TearDown() override { closegraph(); }
};

TEST_F(GraphTest, ImageLayoutIsPlaneRowsThreeToZero) {
  putpixel(9, 1, 9);  // planes 0 and 3
  putpixel(0, 0, 6);  // planes 1 and 2
  // Ten pixels need two bytes per plane, so the size is 4 header bytes + 2 rows * 4 planes * 2
  // bytes = 20.
  uint8_t image[4 + 2 * 4 * 2] = {};
  ASSERT_EQ(imagesize(0, 0, 9, 1), sizeof image);
  getimage(0, 0, 9, 1, image);
  // The leftmost pixel is the high bit. Colour 6 at x = 0 sets 0x80 in the first byte of planes 2
  // and 1; colour 9 at x = 9 sets 0x40 in the second byte of planes 3 and 0.
  const uint8_t expected[sizeof image] = {
      9,    0,    1,    0,                             // width - 1, height - 1
      0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00,  // row 0: planes 3, 2, 1, 0
      0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,  // row 1
  };
  for (size_t i = 0; i < sizeof image; ++i) EXPECT_EQ(image[i], expected[i]) << "byte " << i;
}

TEST_F(GraphTest, GetThenPutRestoresExactly) {
  paint_background();
  const std::vector<uint32_t> original = screen();
  struct Box {
    int left, top, right, bottom;
  };
  const Box boxes[] = {
      {0, 0, 639, 99},       // whole rows
      {13, 7, 45, 30},       // unaligned on both sides
      {600, 400, 639, 479},  // the corner
      {5, 5, 5, 5},          // one pixel
  };
  for (const Box& b : boxes) {
    std::vector<uint8_t> image(imagesize(b.left, b.top, b.right, b.bottom));
    getimage(b.left, b.top, b.right, b.bottom, image.data());
    // Clearing between get and put means that what appears in the box can come from the image
    // alone, and that anything written outside the box shows up as non-zero.
    cleardevice();
    putimage(b.left, b.top, image.data(), COPY_PUT);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < VGA_WIDTH; ++x) {
        bool inside = x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
        ASSERT_EQ(getpixel(x, y), inside ? background(x, y) : 0u) << x << "," << y;
      }
    // The background is copied back straight into video memory, so the next box starts from the
    // full pattern and not from the cleared screen.
    for (int a = 0; a < VGA_PLANE_BYTES; ++a) vga_memory[a] = original[a];
  }
}

TEST_F(GraphTest, PutImageOperationsOverAKnownBackground) {
  // A 19 x 3 image of colours (i * 5 + row) & 15 put at an unaligned place.
  constexpr int W = 19, H = 3, LEFT = 13, TOP = 20;
  std::vector<uint8_t> image(imagesize(0, 0, W - 1, H - 1));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) putpixel(x, y, (x * 5 + y) & 15);
  getimage(0, 0, W - 1, H - 1, image.data());
  // Recomputes the colour drawn at an image position, so the expected values do not depend on what
  // getimage stored.
  auto src = [](int x, int y) { return unsigned((x * 5 + y) & 15); };
  struct Case {
    int op;
    unsigned (*result)(unsigned bg, unsigned s);
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  // NOT_PUT ignores the background, and its mask keeps the four colour bits: 5 becomes 10.
  const Case cases[] = {
      {COPY_PUT, [](unsigned, unsigned s) { return s; }},       {XOR_PUT, [](unsigned b, unsigned s) { return b ^ s; }},
      {OR_PUT, [](unsigned b, unsigned s) { return b | s; }},   {AND_PUT, [](unsigned b, unsigned s) { return b & s; }},
      {NOT_PUT, [](unsigned, unsigned s) { return ~s & 15u; }},
  };
  for (const Case& c : cases) {
    // The operations combine with what is already on the screen, so each one needs a fresh
    // background.
    paint_background();
    putimage(LEFT, TOP, image.data(), c.op);
    // The scan takes in one row above and below and more than eight pixels on either side. An
    // unaligned put that spilled into a neighbouring byte would therefore be seen.
    for (int y = TOP - 1; y <= TOP + H; ++y)
      for (int x = LEFT - 9; x <= LEFT + W + 9; ++x) {
        bool inside = x >= LEFT && x < LEFT + W && y >= TOP && y < TOP + H;
        unsigned expected = inside ? c.result(background(x, y), src(x - LEFT, y - TOP)) : background(x, y);
        ASSERT_EQ(getpixel(x, y), expected) << "op " << c.op << " at " << x << "," << y;
      }
  }
}

TEST_F(GraphTest, PutImageIsClippedAtTheScreenEdges) {
  std::vector<uint8_t> image(imagesize(0, 0, 31, 31));
  setfillstyle(SOLID_FILL, 14);
  bar(0, 0, 31, 31);
  getimage(0, 0, 31, 31, image.data());
  cleardevice();
  // The 32 x 32 image covers x from -5 to 26 and y from -3 to 28, so (26, 28) is its last visible
  // pixel and (27, 28) lies just outside.
  putimage(-5, -3, image.data(), COPY_PUT);
  putimage(620, 470, image.data(), COPY_PUT);
  EXPECT_EQ(getpixel(26, 28), 14u);
  EXPECT_EQ(getpixel(27, 28), 0u);
  EXPECT_EQ(getpixel(639, 479), 14u);
  EXPECT_EQ(getpixel(619, 479), 0u);
}

TEST_F(GraphTest, GetImageReadsBlackOffTheScreen) {
  paint_background();
  std::vector<uint8_t> image(imagesize(-5, -2, 10, 3));
  getimage(-5, -2, 10, 3, image.data());
  setfillstyle(SOLID_FILL, 15);
  // The white bar lies under the whole image, so the black parts must really be written to pass.
  // It reaches x = 120 while the image ends at 115, which is why pixel 116 must stay white.
  bar(100, 100, 120, 110);
  putimage(100, 100, image.data(), COPY_PUT);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 16; ++x) {
      bool on_screen = x >= 5 && y >= 2;
      ASSERT_EQ(getpixel(100 + x, 100 + y), on_screen ? background(x - 5, y - 2) : 0u) << x << "," << y;
    }
  EXPECT_EQ(getpixel(116, 100), 15u);
}

TEST(ImageSizeTest, ReportsFFFFWhenTheImageWouldNotFitIn64KiB) {
  struct Case {
    int right, bottom;
    unsigned size;
  };
  // The size is 4 + rows * 4 planes * bytes per plane row. With one byte per row, 16382 rows give
  // 65532, and one row more gives 65536, which 16 bits cannot hold. At 640 pixels wide, 204 rows
  // give 65284 and 205 would give 65604.
  const Case cases[] = {
      {0, 0, 8},                 // one pixel: header + one byte in each plane
      {7, 0, 8},                 // eight pixels still one byte
      {8, 0, 12},                // nine need two
      {63, 63, 4 + 64 * 4 * 8},  // an icon
      {7, 16381, 65532},         // the largest size that fits
      {7, 16382, 0xFFFF},        // exactly 65536 bytes
      {639, 204, 0xFFFF},        // wide rows
      {639, 203, 4 + 204 * 320},
  };
  for (const Case& c : cases) EXPECT_EQ(imagesize(0, 0, c.right, c.bottom), c.size) << c.right << "x" << c.bottom;
  EXPECT_EQ(imagesize(63, 63, 0, 0), imagesize(0, 0, 63, 63));  // corners in either order
}

TEST_F(GraphTest, XorLineVisitsEachPixelOnceAndTwiceRestores) {
  struct Case {
    int x1, y1, x2, y2;
    int pixels;  // drawn by one pass on the screen
  };
  // A line fully on the screen has max(|dx|, |dy|) + 1 pixels: the shallow one has dx = 300 and dy
  // = 57, hence 301. In XOR mode a pixel visited twice would return to its old colour and lower
  // the count.
  const Case cases[] = {
      {10, 10, 10, 10, 1},       // a point
      {3, 50, 200, 50, 198},     // horizontal
      {200, 60, 3, 60, 198},     // horizontal, right to left
      {20, 5, 20, 300, 296},     // vertical
      {30, 30, 130, 130, 101},   // diagonal
      {30, 200, 330, 257, 301},  // shallow
      {400, 10, 377, 300, 291},  // steep, leftwards
      {-50, -20, 700, 470, -1},  // through and beyond the screen
      {-100, 5, -1, 400, 0},     // entirely off the screen
  };
  setcolor(15);
  setwritemode(XOR_PUT);
  for (const Case& c : cases) {
    paint_background();
    const std::vector<uint32_t> before = screen();
    line(c.x1, c.y1, c.x2, c.y2);
    // A count of -1 skips this check; the endpoint and restore checks below still run.
    if (c.pixels >= 0) {
      EXPECT_EQ(changed_pixels(before), c.pixels) << c.x1 << "," << c.y1;
    }
    for (auto [x, y] : {std::pair{c.x1, c.y1}, std::pair{c.x2, c.y2}}) {
      if (x >= 0 && x < 640 && y >= 0 && y < 480) {
        EXPECT_EQ(getpixel(x, y), background(x, y) ^ 15u);
      }
    }
    // The second pass must visit exactly the same pixels as the first, or some would stay
    // inverted.
    line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(changed_pixels(before), 0) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(GraphTest, CopyLineEndsOnBothEndpoints) {
  setcolor(4);
  line(100, 100, 137, 111);
  EXPECT_EQ(getpixel(100, 100), 4u);
  EXPECT_EQ(getpixel(137, 111), 4u);
  // The neighbours just beyond both ends must stay black, so the line may not overshoot.
  EXPECT_EQ(getpixel(138, 111), 0u);
  EXPECT_EQ(getpixel(99, 100), 0u);
}

TEST_F(GraphTest, XorRectangleDrawsEachCornerOnce) {
  struct Case {
    int left, top, right, bottom;
    int pixels;
  };
  // Corners belong to the two full rows, and the columns add the rows between: 2 * 11 for x 10 to
  // 20 plus 2 * 4 for y 11 to 14. When opposite edges coincide, the shared row or column must be
  // drawn once, or XOR would erase it.
  const Case cases[] = {
      {10, 10, 20, 15, 2 * 11 + 2 * 4},
      {50, 50, 50, 60, 11},  // one column
      {50, 70, 60, 70, 11},  // one row
      {80, 80, 81, 81, 4},
      {630, 470, 700, 500, 10 + 9},  // clipped: only the top row and left column show
  };
  setcolor(15);
  setwritemode(XOR_PUT);
  for (const Case& c : cases) {
    cleardevice();
    rectangle(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(getpixel(c.left, c.top), 15u);
    std::vector<uint32_t> blank(VGA_PLANE_BYTES, 0);
    EXPECT_EQ(changed_pixels(blank), c.pixels) << c.left << "," << c.top;
    rectangle(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(changed_pixels(blank), 0);
  }
}

TEST_F(GraphTest, BarFillsWithoutBorderAndIgnoresTheWriteMode) {
  paint_background();
  // XOR mode and colour 1 are set to be ignored: a border would show up as 1, and a fill that
  // obeyed the mode would mix 12 with the background.
  setwritemode(XOR_PUT);
  setcolor(1);
  setfillstyle(SOLID_FILL, 12);
  bar(21, 10, 30, 19);
  for (int y = 9; y <= 20; ++y)
    for (int x = 20; x <= 31; ++x) {
      bool inside = x >= 21 && x <= 30 && y >= 10 && y <= 19;
      ASSERT_EQ(getpixel(x, y), inside ? 12u : background(x, y)) << x << "," << y;
    }
  bar(-10, -10, 2000, 2000);  // clipped to the screen
  EXPECT_EQ(getpixel(0, 0), 12u);
  EXPECT_EQ(getpixel(639, 479), 12u);
}

TEST_F(GraphTest, UserPatternIsAnchoredToTheScreen) {
  // Row y & 7 of the pattern applies to line y, its high bit to x & 7 == 0, which gives a
  // diagonal. The cast is needed because 0x80 does not fit a signed char inside braces.
  const char pattern[8] = {char(0x80), 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  paint_background();
  setfillpattern(pattern, 10);
  bar(3, 3, 40, 20);
  for (int y = 3; y <= 20; ++y)
    for (int x = 3; x <= 40; ++x) ASSERT_EQ(getpixel(x, y), (x & 7) == (y & 7) ? 10u : 0u) << x << "," << y;
  // Pixel (3, 3) was lit by the pattern, so reading 0 there shows that an empty fill writes black
  // whatever colour is passed.
  setfillstyle(EMPTY_FILL, 10);
  bar(3, 3, 40, 20);
  EXPECT_EQ(getpixel(3, 3), 0u);
}

TEST_F(GraphTest, DrawingOffTheScreenIsClipped) {
  setcolor(15);
  line(-300, 240, 900, 240);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(getpixel(x, 240), 15u) << x;
  putpixel(-1, 0, 15);
  putpixel(640, 0, 15);
  putpixel(0, 480, 15);
  EXPECT_EQ(getpixel(-1, 0), 0u);
  EXPECT_EQ(getpixel(0, 480), 0u);
  // All four edges lie off the screen, so nothing may appear. Pixel (0, 0) would also give away an
  // edge or an earlier putpixel moved to the border instead of dropped.
  rectangle(-10, -10, 10000, 10000);
  EXPECT_EQ(getpixel(0, 0), 0u);
}

// The window presents only the bands of lines marked changed, so every way
// of drawing must mark each line it changed, and no band it left alone.
TEST_F(GraphTest, DirtyBandsCoverExactlyTheLinesDrawn) {
  // Static storage lets the lambdas below use the image without capturing it, and zeroes the high
  // bytes of the width and height fields.
  static uint8_t image[4 + 20 * 4 * 2];  // 10 x 20 pixels
  image[0] = 9;
  image[2] = 19;
  std::memset(image + 4, 0xFF, sizeof image - 4);
  struct Case {
    const char* what;
    void (*draw)();
    uint32_t bands;
  };
  const Case cases[] = {
      {"bar over lines 20-40", [] { bar(5, 20, 300, 40); }, 0b110},
      {"horizontal line on 479", [] { line(0, 479, 639, 479); }, 1u << 29},
      {"vertical line 15-16", [] { line(7, 15, 7, 16); }, 0b11},
      {"slanted line upwards", [] { line(10, 100, 600, 33); }, 0b1111100},
      {"rectangle 50-70", [] { rectangle(100, 50, 200, 70); }, 0b11000},
      {"pixel on 47", [] { putpixel(3, 47, 12); }, 0b100},
      {"image clipped below", [] { putimage(0, 470, image, COPY_PUT); }, 1u << 29},
      {"image in XOR", [] { putimage(630, 60, image, XOR_PUT); }, 0b11000},
      {"a byte written through the ports on line 200", [] { vga_write(200 * 80 + 5, 0x0F); }, 1u << 12},
      {"clearing", [] { cleardevice(); }, VGA_ALL_BANDS},
  };
  for (const Case& c : cases) {
    paint_background();
    std::vector<uint32_t> before = screen();
    setcolor(15);
    setfillstyle(SOLID_FILL, 9);
    // Cleared after the background is painted, so the marks left at the end come from the one
    // drawing call.
    vga_dirty_bands = 0;
    c.draw();
    // The changed bands are worked out from memory itself: address / bytes per line gives the
    // line, and that / lines per band gives the bit.
    uint32_t changed = 0;
    for (int a = 0; a < VGA_PLANE_BYTES; ++a)
      if (before[a] != vga_memory[a]) changed |= 1u << (a / VGA_BYTES_PER_LINE / VGA_BAND_LINES);
    EXPECT_EQ(changed & ~vga_dirty_bands, 0u) << c.what << ": lines changed but not marked";
    // Equality also catches a band marked without need, which the check above lets pass.
    EXPECT_EQ(vga_dirty_bands, c.bands) << c.what;
  }
}

TEST(GraphStartTest, AdaptersAndDrivers) {
  struct Case {
    const char* adapter;
    int driver;  // what detection reports
    int lines;   // 0: initgraph fails
  };
  const Case cases[] = {
      {"vga", VGA, 480},
      {"ega", EGA, 350},
      {"cga", CGA, 0},
      {"hercules", HERCMONO, 0},
  };
  for (const Case& c : cases) {
    setenv("MIBO_ADAPTER", c.adapter, 1);
    int driver = -1, mode = -1;
    // Detection still names an adapter that initgraph then refuses, as the CGA and Hercules cases
    // show.
    detectgraph(&driver, &mode);
    EXPECT_EQ(driver, c.driver) << c.adapter;
    EXPECT_GE(registerbgidriver(EGAVGA_driver), 0);
    driver = DETECT;
    initgraph(&driver, &mode, "");
    // The result is kept in a variable because reading it resets it to grOk, and both branches
    // need the first value.
    int result = graphresult();
    if (c.lines) {
      EXPECT_EQ(result, grOk) << c.adapter;
      EXPECT_EQ(graph_active(), 1);
      EXPECT_EQ(getmaxx(), 639);
      EXPECT_EQ(getmaxy(), c.lines - 1);
      closegraph();
      EXPECT_EQ(graph_active(), 0);
    } else {
      EXPECT_NE(result, grOk) << c.adapter;
      EXPECT_LT(driver, 0);
      EXPECT_EQ(graph_active(), 0);
    }
    EXPECT_EQ(graphresult(), grOk);  // reading the result clears it
  }
  setenv("MIBO_ADAPTER", "ega", 1);
  // Naming the driver and mode bypasses detection, so the request itself has to be refused.
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  EXPECT_NE(graphresult(), grOk);  // an EGA cannot show the VGA's 480 lines
  setenv("MIBO_ADAPTER", "vga", 1);
  EXPECT_LT(registerbgidriver(nullptr), 0);
  // The error from initgraph was already cleared by the read above, so this one comes from the
  // null driver.
  EXPECT_NE(graphresult(), grOk);
}

}  // namespace
