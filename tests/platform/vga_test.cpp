// Display memory written the adapter's way: latches, Set/Reset, the function
// select, the Bit Mask and the Map Mask, and the conversion to host pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/vga.h"

namespace {

void gc(uint8_t index, uint8_t value) { outport(VGA_GC_INDEX, uint16_t(value << 8 | index)); }
void map_mask(uint8_t planes) { outport(VGA_SEQ_INDEX, uint16_t(planes << 8 | VGA_SEQ_MAP_MASK)); }

// Colours 1..8 in the eight pixels of byte address 100 (row 1, pixels 160-167).
class VgaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vga_set_mode(480);
    for (int i = 0; i < 8; ++i) vga_set_pixel(160 + i, 1, uint8_t(i + 1));
  }
  static uint8_t pixel(int i) { return vga_pixel(160 + i, 1); }
};

TEST_F(VgaTest, SetResetUnderBitMaskKeepsUnmaskedPixelsFromTheLatches) {
  gc(VGA_GC_SET_RESET, 12);
  gc(VGA_GC_ENABLE_SET_RESET, 0x0F);
  gc(VGA_GC_BIT_MASK, 0x3C);  // pixels 2-5
  vga_read(100);
  vga_write(100, 0x00);  // the CPU byte does not matter when all planes take Set/Reset
  const uint8_t expected[8] = {1, 2, 12, 12, 12, 12, 7, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pixel(i), expected[i]) << "pixel " << i;
}

TEST_F(VgaTest, WriteWithoutReadUsesStaleLatches) {
  // The latches still hold the black byte read elsewhere: unmasked pixels turn black.
  vga_read(0);
  gc(VGA_GC_BIT_MASK, 0x0F);
  gc(VGA_GC_SET_RESET, 15);
  gc(VGA_GC_ENABLE_SET_RESET, 0x0F);
  vga_write(100, 0xFF);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pixel(i), 0) << i;
  for (int i = 4; i < 8; ++i) EXPECT_EQ(pixel(i), 15) << i;
}

TEST_F(VgaTest, CpuDataGoesOnlyToPlanesWithoutSetResetAndInTheMapMask) {
  gc(VGA_GC_SET_RESET, 0x08);         // plane 3 forced to 1
  gc(VGA_GC_ENABLE_SET_RESET, 0x08);  // only plane 3 takes Set/Reset
  map_mask(0x09);                     // planes 0 and 3 are written
  vga_read(100);
  vga_write(100, 0xF0);
  for (int i = 0; i < 8; ++i) {
    uint8_t before = uint8_t(i + 1);
    uint8_t plane0 = i < 4 ? 1 : 0;
    uint8_t expected = uint8_t((before & 0x06) | 0x08 | plane0);
    EXPECT_EQ(pixel(i), expected) << "pixel " << i;
  }
}

TEST_F(VgaTest, FunctionSelectCombinesWithTheLatches) {
  struct Case {
    uint8_t function;  // Data Rotate bits 3-4
    uint8_t colour;    // Set/Reset
    int (*expect)(int before, int colour);
  };
  const Case cases[] = {
      {0x00, 5, [](int, int c) { return c; }},         // copy
      {0x08, 5, [](int b, int c) { return b & c; }},   // AND
      {0x10, 5, [](int b, int c) { return b | c; }},   // OR
      {0x18, 15, [](int b, int c) { return b ^ c; }},  // XOR
  };
  for (const Case& c : cases) {
    SetUp();
    gc(VGA_GC_DATA_ROTATE, c.function);
    gc(VGA_GC_SET_RESET, c.colour);
    gc(VGA_GC_ENABLE_SET_RESET, 0x0F);
    vga_read(100);
    vga_write(100, 0xFF);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(pixel(i), c.expect(i + 1, c.colour)) << "function " << int(c.function) << " pixel " << i;
  }
}

TEST_F(VgaTest, XorTwiceRestores) {
  gc(VGA_GC_DATA_ROTATE, 0x18);
  gc(VGA_GC_SET_RESET, 9);
  gc(VGA_GC_ENABLE_SET_RESET, 0x0F);
  for (int pass = 0; pass < 2; ++pass) {
    vga_read(100);
    vga_write(100, 0xFF);
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pixel(i), i + 1);
}

TEST_F(VgaTest, ReadMapSelectChoosesThePlaneRead) {
  // Colours 1..8: plane 0 holds pixels 0, 2, 4, 6 -> 10101010; plane 3 only pixel 7.
  const uint8_t planes[4] = {0xAA, 0x66, 0x1E, 0x01};
  for (uint8_t p = 0; p < 4; ++p) {
    gc(VGA_GC_READ_MAP, p);
    EXPECT_EQ(vga_read(100), planes[p]) << "plane " << int(p);
  }
}

TEST_F(VgaTest, RegistersReadBackAndModeSetResetsThem) {
  outportb(VGA_GC_INDEX, VGA_GC_BIT_MASK);
  outportb(VGA_GC_DATA, 0x81);
  EXPECT_EQ(inportb(VGA_GC_DATA), 0x81);
  map_mask(0x02);
  EXPECT_EQ(inportb(VGA_SEQ_DATA), 0x02);
  vga_set_mode(480);
  outportb(VGA_GC_INDEX, VGA_GC_BIT_MASK);
  EXPECT_EQ(inportb(VGA_GC_DATA), 0xFF);
  outportb(VGA_SEQ_INDEX, VGA_SEQ_MAP_MASK);
  EXPECT_EQ(inportb(VGA_SEQ_DATA), 0x0F);
}

TEST_F(VgaTest, EveryWriteCountsAsAChange) {
  uint32_t before = vga_change_count;
  vga_write(5, 0xFF);
  vga_set_pixel(3, 3, 4);
  EXPECT_EQ(vga_change_count, before + 2);
  vga_write(VGA_PLANE_BYTES, 0xFF);  // past the planes: nothing there
  EXPECT_EQ(vga_change_count, before + 2);
}

TEST_F(VgaTest, HostPixelsUseThePalette) {
  std::vector<uint32_t> xrgb(size_t(VGA_WIDTH) * 480 + 16, 0xDEADBEEF);
  vga_to_xrgb(xrgb.data(), VGA_WIDTH + 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(xrgb[VGA_WIDTH + 160 + i], vga_palette_rgb[i + 1]) << i;
  EXPECT_EQ(xrgb[0], 0u);
  EXPECT_EQ(xrgb[size_t(VGA_WIDTH) * 480], 0xDEADBEEF);  // nothing past the frame

  std::vector<uint8_t> rgb(size_t(VGA_WIDTH) * 480 * 3);
  vga_to_rgb(rgb.data());
  const uint8_t* p = &rgb[(VGA_WIDTH + 166) * 3];  // colour 7, light grey
  EXPECT_EQ(p[0], 0xAA);
  EXPECT_EQ(p[1], 0xAA);
  EXPECT_EQ(p[2], 0xAA);
}

TEST_F(VgaTest, RgbAndXrgbAgreeOnEveryPixel) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < VGA_WIDTH; ++x) vga_set_pixel(x, y, uint8_t((x + 3 * y) % 16));
  vga_set_pixel(639, 479, 14);  // the frame's last pixel
  std::vector<uint32_t> xrgb(size_t(VGA_WIDTH) * 480);
  std::vector<uint8_t> rgb(xrgb.size() * 3);
  vga_to_xrgb(xrgb.data(), VGA_WIDTH);
  vga_to_rgb(rgb.data());
  for (size_t i = 0; i < xrgb.size(); ++i) {
    uint32_t from_rgb = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    ASSERT_EQ(from_rgb, xrgb[i]) << "pixel " << i;
    ASSERT_EQ(xrgb[i], vga_palette_rgb[vga_pixel(int(i % VGA_WIDTH), int(i / VGA_WIDTH))]) << "pixel " << i;
  }
}

TEST(VgaEgaTest, EgaModeShowsThreeHundredFiftyLines) {
  vga_set_mode(350);
  EXPECT_EQ(vga_lines(), 350);
  std::vector<uint8_t> rgb(size_t(VGA_WIDTH) * 480 * 3, 0x77);
  vga_to_rgb(rgb.data());
  EXPECT_EQ(rgb[size_t(VGA_WIDTH) * 350 * 3 - 1], 0x00);
  EXPECT_EQ(rgb[size_t(VGA_WIDTH) * 350 * 3], 0x77);  // nothing written below line 350
  vga_set_mode(480);
  EXPECT_EQ(vga_lines(), 480);
}

}  // namespace
