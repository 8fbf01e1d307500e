// The picture converters: the planar layout both ways, the reduction to the
// palette, and the package's icon library and background as the Menu program
// reads them.
#include <gtest/gtest.h>

#include <filesystem>

#include "widgets/widgets.h"
#include "icons/icon_library.h"
#include "platform/graph.h"
#include "tests/support/temp_drive.h"
#include "formats/whf_file.h"

namespace {

IndexedPicture filled(int width, int height, uint8_t colour) {
  return IndexedPicture{width, height, std::vector<uint8_t>(size_t(width) * height, colour)};
}

TEST(Planar, LightGreySetsPlanesTwoToZero) {
  std::vector<uint8_t> planes = to_planar(filled(64, 64, LIGHT_GREY));
  ASSERT_EQ(planes.size(), size_t(ICON_BYTES));
  for (size_t i = 0; i < planes.size(); i++) EXPECT_EQ(planes[i], (i / 8) % 4 == 0 ? 0x00 : 0xFF) << i;
}

TEST(Planar, RoundTripAndBitOrder) {
  IndexedPicture picture = filled(13, 3, 0);  // not a multiple of 8: the last byte's spare bits stay 0
  for (size_t i = 0; i < picture.colours.size(); i++) picture.colours[i] = uint8_t((i * 7 + i / 5) % 16);
  picture.colours[0] = 9;  // 1001: planes 3 and 0, leftmost bit
  std::vector<uint8_t> planes = to_planar(picture);
  ASSERT_EQ(planes.size(), 3u * 4 * 2);
  EXPECT_EQ(planes[0] & 0x80, 0x80);  // plane 3
  EXPECT_EQ(planes[2] & 0x80, 0x00);  // plane 2
  EXPECT_EQ(planes[6] & 0x80, 0x80);  // plane 0
  for (int row = 0; row < 3; row++)
    for (int plane = 0; plane < 4; plane++) EXPECT_EQ(planes[(row * 4 + plane) * 2 + 1] & 0x07, 0);
  IndexedPicture back = from_planar(planes.data(), 13, 3);
  EXPECT_EQ(back.colours, picture.colours);
}

TEST(Reduction, PaletteColoursStayAndTransparencyIsLightGrey) {
  Picture picture{17, 1, {}};
  for (int i = 0; i < 16; i++) picture.pixels.push_back(EGA_PALETTE[i]);
  picture.pixels.push_back(Rgba{255, 0, 0, 20});  // almost transparent
  for (Dither dither : {Dither::pattern, Dither::nearest}) {
    IndexedPicture reduced = reduce_to_palette(picture, dither);
    for (int i = 0; i < 16; i++) EXPECT_EQ(reduced.colours[i], i);
    EXPECT_EQ(reduced.colours[16], LIGHT_GREY);
  }
}

// An icon made by the converter, stored in a library and drawn, shows its own
// colours on the screen, at a byte boundary and off it.
TEST(Planar, ConvertedIconDrawsWithItsColours) {
  TempDrive drive;
  IndexedPicture icon = filled(64, 64, 0);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) icon.colours[size_t(y) * 64 + x] = uint8_t((x / 3 + y * 5) % 16);
  std::string error;
  ASSERT_TRUE(write_icon_library(drive.path(ICON_LIBRARY_NAME).string(), {filled(64, 64, 1), icon}, &error));
  ASSERT_EQ(open_icon_library(), 0);
  ASSERT_EQ(read_icon(1), 0);
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), grOk);
  for (int left : {64, 13}) {
    draw_icon(left, 100, 0);
    int wrong = 0;
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) wrong += getpixel(left + x, 100 + y) != icon.at(x, y);
    EXPECT_EQ(wrong, 0) << left;
  }

  // With the edge: the outermost ring shows the raised edge (white top and
  // left, dark grey bottom and right), the rest the icon; the image keeps its
  // own pixels.
  light_colour = 15;
  shadow_colour = 8;
  std::vector<uint8_t> stored(icon_library.image->pixels, icon_library.image->pixels + ICON_BYTES);
  draw_icon(200, 300, 1);
  int wrong = 0;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      unsigned expected = icon.at(x, y);
      if (x == 63 || y == 63)
        expected = 8;
      else if (x == 0 || y == 0)
        expected = 15;
      wrong += getpixel(200 + x, 300 + y) != expected;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), icon_library.image->pixels));
  closegraph();
  close_icon_library();
}

// What the build puts in the package opens as the Menu program opens it.
TEST(Package, IconLibraryAndBackgroundAreComplete) {
  TempDrive drive;
  const std::filesystem::path package = MIBO_PACKAGE_DIR;
  std::filesystem::copy_file(package / ICON_LIBRARY_NAME, drive.path(ICON_LIBRARY_NAME));
  ASSERT_EQ(open_icon_library(), 0);
  EXPECT_GE(icon_library.count, 30);
  EXPECT_EQ(read_icon(uint16_t(icon_library.count - 1)), 0);
  close_icon_library();

  EXPECT_EQ(std::filesystem::file_size(package / "miboback.whf"), uintmax_t(BACK_FILE_SIZE));
  IndexedPicture back;
  std::string error;
  ASSERT_TRUE(read_back_picture((package / "miboback.whf").string(), &back, &error)) << error;
  // A picture, not a blank: many colours are used.
  std::vector<bool> used(16);
  for (uint8_t c : back.colours) used[c] = true;
  EXPECT_GE(std::count(used.begin(), used.end(), true), 8);
}

}  // namespace
