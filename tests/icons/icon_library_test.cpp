// The icon library: the count from the file length, reads, seeks and writes at
// the computed offsets, appends, the blank image for icons the library does not
// hold, and the libraries that are refused at open.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "icons/icon_library.h"
#include "platform/farheap.h"
#include "tests/support/temp_drive.h"

namespace {

// A library header for icons of width x height, then count icons whose bytes
// are all icon number (1, 2, ...), then extra stray bytes.
std::vector<uint8_t> library_bytes(int count, size_t extra = 0, int width = 64, int height = 64) {
  // Sized once: gcc 12 at -O3 warns falsely on a vector grown from 15 bytes.
  std::vector<uint8_t> bytes(ICON_HEADER_SIZE + size_t(count) * ICON_BYTES + extra, 0xEE);
  std::fill_n(bytes.begin(), ICON_HEADER_SIZE, 0xAA);  // bytes 0-10, 13, 14 mean nothing
  bytes[11] = uint8_t(width);
  bytes[12] = uint8_t(height);
  for (int i = 0; i < count; i++)
    std::fill_n(bytes.begin() + ICON_HEADER_SIZE + ptrdiff_t(i) * ICON_BYTES, ICON_BYTES, uint8_t(i + 1));
  return bytes;
}

bool image_is_all(uint8_t value) {
  const uint8_t* p = icon_library.image->pixels;
  return std::all_of(p, p + ICON_BYTES, [value](uint8_t b) { return b == value; });
}

// Every pixel light grey (7): planes 2, 1, 0 set, plane 3 clear.
bool image_is_light_grey() {
  for (int row = 0; row < ICON_SIZE; row++)
    for (int plane_row = 0; plane_row < 4; plane_row++)
      for (int k = 0; k < ICON_PLANE_ROW_BYTES; k++) {
        uint8_t b = icon_library.image->pixels[(row * 4 + plane_row) * ICON_PLANE_ROW_BYTES + k];
        if (b != (plane_row == 0 ? 0x00 : 0xFF)) return false;
      }
  return true;
}

class IconLibraryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    close_icon_library();
    far_heap_set_budget(-1);
  }
  TempDrive drive;
};

TEST_F(IconLibraryTest, CountAndOffsetsFollowTheFileLength) {
  struct Case {
    int icons;
    size_t extra;
    uint16_t count;
  } cases[] = {
      {3, 0, 3},    // 15 + 3 x 2048
      {0, 0, 0},    // the header alone
      {2, 100, 2},  // a partial icon at the end is not counted
  };
  for (const Case& c : cases) {
    drive.write(ICON_LIBRARY_NAME, library_bytes(c.icons, c.extra));
    ASSERT_EQ(open_icon_library(), 0);
    EXPECT_EQ(icon_library.count, c.count);
    EXPECT_EQ(icon_library.bytes_per_icon, ICON_BYTES);
    EXPECT_EQ(icon_library.image->width_minus_1, 63);
    EXPECT_EQ(icon_library.image->height_minus_1, 63);
    close_icon_library();
  }
}

TEST_F(IconLibraryTest, ReadSeekAndReadNext) {
  drive.write(ICON_LIBRARY_NAME, library_bytes(3));
  ASSERT_EQ(open_icon_library(), 0);
  EXPECT_EQ(read_icon(2), 0);  // icon number 3, at offset 4111
  EXPECT_TRUE(image_is_all(3));
  EXPECT_EQ(read_icon(0), 0);
  EXPECT_TRUE(image_is_all(1));

  ASSERT_EQ(seek_icon(1), 0);
  EXPECT_EQ(read_next_icon(), 0);
  EXPECT_TRUE(image_is_all(2));
  EXPECT_EQ(read_next_icon(), 0);
  EXPECT_TRUE(image_is_all(3));
  // Past the last icon nothing is read: the image is blank, not stale.
  EXPECT_EQ(read_next_icon(), -1);
  EXPECT_TRUE(image_is_light_grey());
}

TEST_F(IconLibraryTest, IconsNotInTheLibraryReadAsBlank) {
  drive.write(ICON_LIBRARY_NAME, library_bytes(2, 100));
  ASSERT_EQ(open_icon_library(), 0);
  for (uint16_t index : {uint16_t(2), uint16_t(0xFFFF)}) {  // the partial icon; an item with icon 0
    read_icon(0);
    EXPECT_EQ(read_icon(index), -1);
    EXPECT_TRUE(image_is_light_grey()) << index;
  }
}

TEST_F(IconLibraryTest, WritingAtTheCountAppends) {
  struct Case {
    int icons;
    size_t extra;
  } cases[] = {
      {0, 0},    // the first icon goes to offset 15
      {2, 100},  // written at 4111, over the partial bytes
      {3, 0},
  };
  for (const Case& c : cases) {
    drive.write(ICON_LIBRARY_NAME, library_bytes(c.icons, c.extra));
    ASSERT_EQ(open_icon_library(), 0);
    memset(icon_library.image->pixels, 0x5A, ICON_BYTES);
    ASSERT_EQ(write_icon(icon_library.count), 0);
    icon_library.count++;
    EXPECT_EQ(drive.read(ICON_LIBRARY_NAME).size(), size_t(ICON_HEADER_SIZE + (c.icons + 1) * ICON_BYTES));
    memset(icon_library.image->pixels, 0, ICON_BYTES);
    EXPECT_EQ(read_icon(uint16_t(c.icons)), 0);
    EXPECT_TRUE(image_is_all(0x5A));
    close_icon_library();

    ASSERT_EQ(open_icon_library(), 0);
    EXPECT_EQ(icon_library.count, c.icons + 1);
    close_icon_library();
  }
}

TEST_F(IconLibraryTest, OverwritingKeepsTheCountAndBeyondItIsRefused) {
  drive.write(ICON_LIBRARY_NAME, library_bytes(3));
  ASSERT_EQ(open_icon_library(), 0);
  memset(icon_library.image->pixels, 0x77, ICON_BYTES);
  ASSERT_EQ(write_icon(1), 0);
  EXPECT_EQ(write_icon(5), -1);  // would leave a hole in the library
  std::vector<uint8_t> file = drive.read(ICON_LIBRARY_NAME);
  ASSERT_EQ(file.size(), size_t(ICON_HEADER_SIZE + 3 * ICON_BYTES));
  EXPECT_EQ(file[ICON_HEADER_SIZE + ICON_BYTES], 0x77);
  EXPECT_EQ(file[ICON_HEADER_SIZE + 2 * ICON_BYTES], 3);
  EXPECT_EQ(icon_library.count, 3);
}

TEST_F(IconLibraryTest, NoAppendPastTheLargestCount) {
  // 65535 icons, and one more that the count is held below; the files are
  // sparse, so they cost no room.
  for (uintmax_t icons : {65535u, 65536u}) {
    drive.write(ICON_LIBRARY_NAME, library_bytes(1));
    uintmax_t size = ICON_HEADER_SIZE + icons * ICON_BYTES;
    std::filesystem::resize_file(drive.path(ICON_LIBRARY_NAME), size);
    ASSERT_EQ(open_icon_library(), 0);
    ASSERT_EQ(icon_library.count, 65535);
    memset(icon_library.image->pixels, 0x5A, ICON_BYTES);
    EXPECT_EQ(write_icon(icon_library.count), -1) << icons;
    EXPECT_EQ(std::filesystem::file_size(drive.path(ICON_LIBRARY_NAME)), size) << icons;
    EXPECT_EQ(write_icon(65534), 0) << "the last icon the count holds can still be changed";
    close_icon_library();
  }
}

TEST_F(IconLibraryTest, LibrariesThatAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty file", {}},
      {"shorter than the header", std::vector<uint8_t>(14, 64)},
      {"32 x 32 icons", library_bytes(2, 0, 32, 32)},
      {"64 x 0 icons", library_bytes(2, 0, 64, 0)},
      {"negative width", library_bytes(2, 0, 0xC0, 64)},
  };
  EXPECT_EQ(open_icon_library(), -1) << "missing library";
  for (const Case& c : cases) {
    drive.write(ICON_LIBRARY_NAME, c.bytes);
    EXPECT_EQ(open_icon_library(), -1) << c.what;
    EXPECT_EQ(icon_library.image, nullptr) << c.what;
    EXPECT_EQ(read_icon(0), -1) << c.what;
    draw_icon(0, 0, 1);  // nothing to draw, and no crash
    EXPECT_EQ(drive.read(ICON_LIBRARY_NAME), c.bytes) << c.what;
  }
}

TEST_F(IconLibraryTest, NoMemoryForTheImage) {
  drive.write(ICON_LIBRARY_NAME, library_bytes(1));
  far_heap_set_budget(sizeof(IconImage) - 1);
  EXPECT_EQ(open_icon_library(), -1);
  far_heap_set_budget(-1);
  EXPECT_EQ(open_icon_library(), 0);
}

}  // namespace
