// The icon library miboicon.whf as it lies on disk: a 15-byte header (bytes
// 11 and 12 the icon width and height) and 64 x 64 icons back to back in the
// drawing library's planar image layout. Layouts and sizes only.
#pragma once
#include <cstdint>

constexpr int ICON_HEADER_SIZE = 15;
constexpr int ICON_SIZE = 64;                                     // the only size the system works with
constexpr int ICON_PLANE_ROW_BYTES = (ICON_SIZE - 1) / 8 + 1;     // 8
constexpr int ICON_BYTES = ICON_PLANE_ROW_BYTES * ICON_SIZE * 4;  // 2048
constexpr const char* ICON_LIBRARY_NAME = "miboicon.whf";

#pragma pack(push, 1)
// One icon in memory: the drawing library's image layout, ready for putimage
// and getimage; the pixel part is the file's record as it stands.
struct IconImage {
  uint16_t width_minus_1;      // 63
  uint16_t height_minus_1;     // 63
  uint8_t pixels[ICON_BYTES];  // per pixel row: plane rows 3, 2, 1, 0 of 8 bytes
};
#pragma pack(pop)
static_assert(sizeof(IconImage) == 4 + ICON_BYTES, "IconImage is 2052 bytes for 64 x 64 icons");
