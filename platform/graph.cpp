// The drawing library over the packed planes of vga.h: adapter detection and
// start-up, lines, rectangles, bars, pixels and planar images. It writes the
// planes directly, whole bytes at a time, and never touches the Graphics
// Controller registers the program set. Owns the drawing state below.
#include "platform/graph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <utility>

#include "settings/config.h"
#include "platform/vga.h"

namespace {

constexpr int CGAHI = 4;  // the mode detection reports for a CGA

// The drawing state as the last calls left it.
struct GraphState {
  int active = 0;             // 1 between initgraph and closegraph
  int result = grOk;          // what graphresult reports next
  int colour = 15;            // setcolor
  int write_mode = COPY_PUT;  // setwritemode: COPY_PUT or XOR_PUT
  int fill_style = SOLID_FILL;
  int fill_colour = 15;
  uint8_t fill_rows[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // the pattern bar uses
  uint8_t user_rows[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // setfillpattern's
};

GraphState graph;

// 0xFF in each plane byte whose bit is set in colour.
constexpr uint32_t colour_planes[16] = {
    0x00000000, 0x000000FF, 0x0000FF00, 0x0000FFFF,  // 0-3
    0x00FF0000, 0x00FF00FF, 0x00FFFF00, 0x00FFFFFF,  // 4-7
    0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF,  // 8-11
    0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF,  // 12-15
};

inline uint32_t in_all_planes(uint32_t byte) { return byte * 0x01010101u; }

int screen_lines() { return vga_lines(); }

// The pixels of one byte address that lie in the columns first..last.
uint8_t column_mask(int address, int first, int last) {
  int left = address * 8, right = left + 7;
  uint8_t mask = 0xFF;
  if (first > left) mask &= uint8_t(0xFF >> (first - left));
  if (last < right) mask &= uint8_t(0xFF << (right - last));
  return mask;
}

// Combines one masked word of display memory with data by a putimage
// operation (line and rectangle use COPY_PUT and XOR_PUT only).
inline void combine(uint32_t& word, uint32_t data, uint32_t mask, int op) {
  switch (op) {
    case XOR_PUT:
      word ^= data & mask;
      break;
    case OR_PUT:
      word |= data & mask;
      break;
    case AND_PUT:
      word &= data | ~mask;
      break;
    case NOT_PUT:
      word = (word & ~mask) | (~data & mask);
      break;
    default:  // COPY_PUT
      word = (word & ~mask) | (data & mask);
      break;
  }
}

// Row y, columns x1..x2 (x1 <= x2), clipped here; data is the 8-pixel word
// repeated along the row.
void fill_span(int y, int x1, int x2, uint32_t data, int op) {
  if (y < 0 || y >= screen_lines()) return;
  if (x1 < 0) x1 = 0;
  if (x2 > VGA_WIDTH - 1) x2 = VGA_WIDTH - 1;
  if (x1 > x2) return;
  uint32_t* row = vga_memory + y * VGA_BYTES_PER_LINE;
  int first = x1 >> 3, last = x2 >> 3;
  combine(row[first], data, in_all_planes(column_mask(first, x1, x2)), op);
  for (int a = first + 1; a < last; ++a) combine(row[a], data, 0xFFFFFFFFu, op);
  if (last > first) combine(row[last], data, in_all_planes(column_mask(last, x1, x2)), op);
  vga_mark_changed(y, y);
}

inline void plot(int x, int y, uint32_t data, int op) {
  if (x < 0 || x >= VGA_WIDTH || y < 0 || y >= screen_lines()) return;
  combine(vga_memory[y * VGA_BYTES_PER_LINE + (x >> 3)], data, in_all_planes(0x80u >> (x & 7)), op);
}

// Column x, rows y1..y2 (y1 <= y2).
void fill_column(int x, int y1, int y2, uint32_t data, int op) {
  if (y1 < 0) y1 = 0;
  if (y2 > screen_lines() - 1) y2 = screen_lines() - 1;
  for (int y = y1; y <= y2; ++y) plot(x, y, data, op);
  vga_mark_changed(y1, y2);
}

// The k range (0..n) for which start + step * k lies in 0..limit - 1.
void visible_steps(long long start, int step, long long n, int limit, long long* k_min, long long* k_max) {
  long long lo = step > 0 ? -start : start - (limit - 1);
  long long hi = step > 0 ? (limit - 1) - start : start;
  *k_min = lo < 0 ? 0 : lo;
  *k_max = hi > n ? n : hi;
}

// A line that is neither horizontal nor vertical: one pixel for each step of
// the longer axis, the other coordinate rounded to the nearest pixel (halves
// away from the start), so every pixel is visited once and both endpoints
// are drawn. Only the steps whose long coordinate is on the screen are taken.
void slanted_line(int x1, int y1, int x2, int y2, uint32_t data, int op) {
  long long dx = (long long)x2 - x1, dy = (long long)y2 - y1;
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  long long ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  bool x_major = ax >= ay;
  long long n = x_major ? ax : ay, minor = x_major ? ay : ax;
  long long k_min = 0, k_max = 0;
  if (x_major)
    visible_steps(x1, sx, n, VGA_WIDTH, &k_min, &k_max);
  else
    visible_steps(y1, sy, n, screen_lines(), &k_min, &k_max);
  for (long long k = k_min; k <= k_max; ++k) {
    long long along = k;
    long long across = (long long)(((__int128)2 * k * minor + n) / ((__int128)2 * n));
    long long x = x1 + sx * (x_major ? along : across);
    long long y = y1 + sy * (x_major ? across : along);
    if (x >= 0 && x < VGA_WIDTH && y >= 0 && y < screen_lines()) plot(int(x), int(y), data, op);
  }
  vga_mark_changed(std::min(y1, y2), std::max(y1, y2));
}

// Masks that take eight pixels starting s (0-7) pixels into one packed word
// and the rest from the next, each plane byte shifted on its own.
struct PixelShift {
  int s;
  uint32_t high;  // the bits that stay in their plane byte after << s
  uint32_t low;   // the bits that stay in their plane byte after >> (8 - s)
};

PixelShift pixel_shift(int s) {
  return {s, in_all_planes((0xFFu << s) & 0xFF), s ? in_all_planes(0xFFu >> (8 - s)) : 0};
}

inline uint32_t shifted_pixels(uint32_t left, uint32_t right, const PixelShift& shift) {
  if (shift.s == 0) return left;
  return ((left << shift.s) & shift.high) | ((right >> (8 - shift.s)) & shift.low);
}

// The longest run of packed words a screen row needs, with one word of
// slack on each side.
constexpr int ROW_WORDS = VGA_BYTES_PER_LINE + 2;

// Image bytes i_first ... i_first + count - 1 of one row as packed words,
// 0 outside the row; the bounds are checked only at the ends.
void pack_image_row(const uint8_t* image_row, int bytes_per_row, int i_first, int count, uint32_t* out) {
  const uint8_t* plane3 = image_row;
  const uint8_t* plane2 = image_row + bytes_per_row;
  const uint8_t* plane1 = image_row + 2 * bytes_per_row;
  const uint8_t* plane0 = image_row + 3 * bytes_per_row;
  int k = 0;
  for (; k < count && i_first + k < 0; ++k) out[k] = 0;
  for (; k < count && i_first + k < bytes_per_row; ++k) {
    int i = i_first + k;
    out[k] = uint32_t(plane0[i]) | uint32_t(plane1[i]) << 8 | uint32_t(plane2[i]) << 16 | uint32_t(plane3[i]) << 24;
  }
  for (; k < count; ++k) out[k] = 0;
}

// One image row combined into screen bytes first..last; source word i and
// i + 1 make screen byte first + i. The operation is fixed per call so the
// inner loop has no branch on it.
template <int OP>
void put_row(uint32_t* row, const uint32_t* source, int first, int last, const PixelShift& shift, uint32_t first_mask,
             uint32_t last_mask) {
  if (first == last) {
    combine(row[first], shifted_pixels(source[0], source[1], shift), first_mask & last_mask, OP);
    return;
  }
  combine(row[first], shifted_pixels(source[0], source[1], shift), first_mask, OP);
  for (int a = first + 1; a < last; ++a)
    combine(row[a], shifted_pixels(source[a - first], source[a - first + 1], shift), 0xFFFFFFFFu, OP);
  combine(row[last], shifted_pixels(source[last - first], source[last - first + 1], shift), last_mask, OP);
}

using RowPut = void (*)(uint32_t*, const uint32_t*, int, int, const PixelShift&, uint32_t, uint32_t);

// The row writer of each putimage operation, by its number.
constexpr RowPut row_puts[] = {
    put_row<COPY_PUT>,  // 0 COPY_PUT
    put_row<XOR_PUT>,   // 1 XOR_PUT
    put_row<OR_PUT>,    // 2 OR_PUT
    put_row<AND_PUT>,   // 3 AND_PUT
    put_row<NOT_PUT>,   // 4 NOT_PUT
};

RowPut put_row_for(int op) { return op >= COPY_PUT && op <= NOT_PUT ? row_puts[op] : row_puts[COPY_PUT]; }

void reset_drawing_state() {
  graph.colour = 15;
  graph.write_mode = COPY_PUT;
  setfillstyle(SOLID_FILL, 15);
  std::memset(graph.user_rows, 0xFF, sizeof graph.user_rows);
}

}  // namespace

// The EGA/VGA driver is part of the program; only its address matters.
void EGAVGA_driver() {}

void detectgraph(int* driver, int* mode) {
  const char* name = setting_text("MIBO_ADAPTER");
  if (name && strcasecmp(name, "ega") == 0) {
    *driver = EGA;
    *mode = EGAHI;
  } else if (name && strcasecmp(name, "cga") == 0) {
    *driver = CGA;
    *mode = CGAHI;
  } else if (name && strcasecmp(name, "hercules") == 0) {
    *driver = HERCMONO;
    *mode = HERCMONOHI;
  } else {  // vga or unset
    *driver = VGA;
    *mode = VGAHI;
  }
}

int registerbgidriver(void (*driver)()) {
  if (driver != EGAVGA_driver) {
    graph.result = grInvalidDriver;
    return grInvalidDriver;
  }
  return VGA;
}

// Only the EGA/VGA driver is linked in, and it runs only on an adapter that
// can show its mode (a VGA shows the EGA's 350 lines too). The linked-in
// driver is always found, registered or not.
void initgraph(int* driver, int* mode, const char* /*path*/) {
  int adapter = 0, adapter_mode = 0;
  detectgraph(&adapter, &adapter_mode);
  if (*driver == DETECT) {
    *driver = adapter;
    *mode = adapter_mode;
  }
  int result = grOk;
  if (*driver != EGA && *driver != VGA)
    result = grFileNotFound;
  else if (adapter != VGA && !(adapter == EGA && *driver == EGA))
    result = grNotDetected;
  if (result != grOk) {
    graph.result = result;
    *driver = result;
    return;
  }
  *mode = *driver == EGA ? EGAHI : VGAHI;
  vga_set_mode(*driver == EGA ? 350 : 480);
  reset_drawing_state();
  graph.active = 1;
  graph.result = grOk;
}

int graphresult() {
  int result = graph.result;
  graph.result = grOk;
  return result;
}

void closegraph() { graph.active = 0; }

int graph_active() { return graph.active; }

void cleardevice() {
  std::memset(vga_memory, 0, sizeof vga_memory);
  vga_mark_changed(0, VGA_MAX_LINES - 1);
}

int getmaxx() { return VGA_WIDTH - 1; }
int getmaxy() { return screen_lines() - 1; }

void setcolor(int colour) { graph.colour = colour & 0x0F; }
int getcolor() { return graph.colour; }
void setwritemode(int mode) { graph.write_mode = mode == XOR_PUT ? XOR_PUT : COPY_PUT; }

// Patterns other than empty, solid and the user's fill solidly.
void setfillstyle(int pattern, int colour) {
  graph.fill_style = pattern;
  graph.fill_colour = colour & 0x0F;
  uint8_t row = pattern == EMPTY_FILL ? 0x00 : 0xFF;
  if (pattern == USER_FILL)
    std::memcpy(graph.fill_rows, graph.user_rows, sizeof graph.fill_rows);
  else
    std::memset(graph.fill_rows, row, sizeof graph.fill_rows);
}

void setfillpattern(const char* pattern8, int colour) {
  std::memcpy(graph.user_rows, pattern8, sizeof graph.user_rows);
  setfillstyle(USER_FILL, colour);
}

// Filled in the fill colour where the pattern has a 1 and in black where it
// has a 0; the pattern is anchored to the screen (row y uses row y mod 8).
// No border, and the write mode does not apply.
void bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (top < 0) top = 0;
  if (bottom > screen_lines() - 1) bottom = screen_lines() - 1;
  uint32_t colour = colour_planes[graph.fill_colour];
  for (int y = top; y <= bottom; ++y)
    fill_span(y, left, right, colour & in_all_planes(graph.fill_rows[y & 7]), COPY_PUT);
}

void line(int x1, int y1, int x2, int y2) {
  uint32_t colour = colour_planes[graph.colour];
  if (y1 == y2)
    fill_span(y1, x1 < x2 ? x1 : x2, x1 < x2 ? x2 : x1, colour, graph.write_mode);
  else if (x1 == x2)
    fill_column(x1, y1 < y2 ? y1 : y2, y1 < y2 ? y2 : y1, colour, graph.write_mode);
  else
    slanted_line(x1, y1, x2, y2, colour, graph.write_mode);
}

// Each side drawn so that no corner is drawn twice, which keeps the XOR mode
// reversible.
void rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  uint32_t colour = colour_planes[graph.colour];
  fill_span(top, left, right, colour, graph.write_mode);
  if (bottom == top) return;
  fill_span(bottom, left, right, colour, graph.write_mode);
  if (bottom - top < 2) return;
  fill_column(left, top + 1, bottom - 1, colour, graph.write_mode);
  if (right != left) fill_column(right, top + 1, bottom - 1, colour, graph.write_mode);
}

void putpixel(int x, int y, int colour) { vga_set_pixel(x, y, uint8_t(colour & 0x0F)); }

unsigned getpixel(int x, int y) {
  if (y >= screen_lines()) return 0;
  return vga_pixel(x, y);
}

// The 4-byte header and the plane rows, nothing more.
unsigned imagesize(int left, int top, int right, int bottom) {
  long long width = std::llabs((long long)right - left) + 1;
  long long height = std::llabs((long long)bottom - top) + 1;
  long long bytes = 4 + 4 * height * ((width + 7) / 8);
  return bytes >= 0x10000 ? 0xFFFF : unsigned(bytes);
}

// Pixels off the screen read as colour 0; the bits past the width in the
// last byte of each plane row are 0.
void getimage(int left, int top, int right, int bottom, void* image) {
  if (!image) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  int width = right - left + 1, height = bottom - top + 1;
  int bytes_per_row = (width + 7) / 8;
  uint8_t* out = static_cast<uint8_t*>(image);
  out[0] = uint8_t(width - 1);
  out[1] = uint8_t((width - 1) >> 8);
  out[2] = uint8_t(height - 1);
  out[3] = uint8_t((height - 1) >> 8);
  out += 4;
  const size_t row_bytes = size_t(4) * bytes_per_row;
  // Image byte i holds columns left + 8i ... left + 8i + 7: only those that
  // reach the screen are read, the rest stay 0.
  long long i_first = left >= 0 ? 0 : (-(long long)left) / 8;
  long long i_last = ((VGA_WIDTH - 1) - (long long)left) / 8;
  if (i_last > bytes_per_row - 1) i_last = bytes_per_row - 1;
  const int first = left >> 3;
  const PixelShift shift = pixel_shift(left & 7);
  const uint8_t tail = width % 8 ? uint8_t(0xFF << (8 - width % 8)) : 0xFF;
  // words[a + 1] is screen byte a of the row, 0 for a = -1 and a = 80.
  uint32_t words[ROW_WORDS] = {};
  for (int r = 0; r < height; ++r, out += row_bytes) {
    int y = top + r;
    if (y < 0 || y >= screen_lines() || left > VGA_WIDTH - 1 || i_first > i_last) {
      std::memset(out, 0, row_bytes);
      continue;
    }
    if (i_first > 0 || i_last < bytes_per_row - 1) std::memset(out, 0, row_bytes);
    std::memcpy(words + 1, vga_memory + y * VGA_BYTES_PER_LINE, sizeof(uint32_t) * VGA_BYTES_PER_LINE);
    for (int i = int(i_first); i <= int(i_last); ++i) {
      int a = first + i;
      uint32_t pixels = shifted_pixels(words[a + 1], words[a + 2], shift);
      if (i == bytes_per_row - 1) pixels &= in_all_planes(tail);
      out[i] = uint8_t(pixels >> 24);
      out[bytes_per_row + i] = uint8_t(pixels >> 16);
      out[2 * bytes_per_row + i] = uint8_t(pixels >> 8);
      out[3 * bytes_per_row + i] = uint8_t(pixels);
    }
  }
}

// Clipped to the screen; op is one of COPY_PUT, XOR_PUT, OR_PUT, AND_PUT,
// NOT_PUT (anything else copies).
void putimage(int left, int top, const void* image, int op) {
  if (!image) return;
  const uint8_t* in = static_cast<const uint8_t*>(image);
  int width = (in[0] | in[1] << 8) + 1, height = (in[2] | in[3] << 8) + 1;
  int bytes_per_row = (width + 7) / 8;
  in += 4;
  int x1 = left < 0 ? 0 : left;
  int x2 = left + width - 1 > VGA_WIDTH - 1 ? VGA_WIDTH - 1 : left + width - 1;
  if (x1 > x2) return;
  const int first = x1 >> 3, last = x2 >> 3;
  const uint32_t first_mask = in_all_planes(column_mask(first, x1, x2));
  const uint32_t last_mask = in_all_planes(column_mask(last, x1, x2));
  // Screen column first * 8 shows image pixel first * 8 - left.
  const int offset = first * 8 - left;
  const int i_first = offset >> 3;
  const PixelShift shift = pixel_shift(offset & 7);
  uint32_t source[ROW_WORDS];
  for (int r = 0; r < height; ++r) {
    int y = top + r;
    if (y < 0) continue;
    if (y >= screen_lines()) break;
    const uint8_t* image_row = in + size_t(r) * 4 * bytes_per_row;
    pack_image_row(image_row, bytes_per_row, i_first, last - first + 2, source);
    uint32_t* row = vga_memory + y * VGA_BYTES_PER_LINE;
    put_row_for(op)(row, source, first, last, shift, first_mask, last_mask);
  }
  vga_mark_changed(top, top + height - 1);
}
