// The EGA/VGA display memory in write mode 0: four planes packed into one
// 32-bit word per byte address (plane p in byte p), the latches, the Graphics
// Controller and sequencer registers with the masks derived from them, and the
// conversion of the planes into host pixels.
// Owns vga_memory, the latches, the register file and vga_change_count.
#include "platform/vga.h"

#include <bit>
#include <cstddef>
#include <cstring>

// The host pixel tables are laid out for a little-endian machine.
static_assert(std::endian::native == std::endian::little);

uint32_t vga_memory[VGA_PLANE_BYTES];
uint32_t vga_change_count = 0;
uint32_t vga_dirty_bands = 0;

// constexpr so the pixel tables below are built by the compiler.
constexpr uint32_t vga_palette_rgb[16] = {
    0x000000,  // 0 black
    0x0000AA,  // 1 blue
    0x00AA00,  // 2 green
    0x00AAAA,  // 3 cyan
    0xAA0000,  // 4 red
    0xAA00AA,  // 5 magenta
    0xAA5500,  // 6 brown
    0xAAAAAA,  // 7 light grey
    0x555555,  // 8 dark grey
    0x5555FF,  // 9 light blue
    0x55FF55,  // 10 light green
    0x55FFFF,  // 11 light cyan
    0xFF5555,  // 12 light red
    0xFF55FF,  // 13 light magenta
    0xFFFF55,  // 14 yellow
    0xFFFFFF,  // 15 white
};

namespace {

// The register file as the program last wrote it.
struct VgaRegisters {
  uint8_t gc_index = 0;
  uint8_t gc[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF};  // Graphics Controller 0-8
  uint8_t seq_index = 0;
  uint8_t seq[5] = {0, 0, 0x0F, 0, 0};  // sequencer 0-4
  int lines = VGA_MAX_LINES;
};

// Masks derived from the registers at each register write, so a memory write
// is a handful of word operations.
struct VgaDerived {
  uint32_t set_reset = 0;          // 0xFF in each plane byte whose Set/Reset bit is 1
  uint32_t enable_set_reset = 0;   // 0xFF in each plane byte that takes Set/Reset
  uint32_t map_mask = 0xFFFFFFFF;  // 0xFF in each plane byte the sequencer lets through
  uint32_t bit_mask = 0xFFFFFFFF;  // the Bit Mask repeated in all four bytes
  uint8_t function = 0;            // 0 copy, 1 AND, 2 OR, 3 XOR
  uint8_t read_plane = 0;
};

VgaRegisters regs;
VgaDerived derived;
uint32_t latches = 0;

// Each of the low four bits of planes widened to a whole plane byte.
uint32_t widen_planes(uint8_t planes) {
  uint32_t word = 0;
  for (int p = 0; p < 4; ++p)
    if (planes & (1u << p)) word |= 0xFFu << (8 * p);
  return word;
}

void derive_masks() {
  derived.set_reset = widen_planes(regs.gc[VGA_GC_SET_RESET]);
  derived.enable_set_reset = widen_planes(regs.gc[VGA_GC_ENABLE_SET_RESET]);
  derived.function = (regs.gc[VGA_GC_DATA_ROTATE] >> 3) & 3;
  derived.read_plane = regs.gc[VGA_GC_READ_MAP] & 3;
  derived.bit_mask = regs.gc[VGA_GC_BIT_MASK] * 0x01010101u;
  derived.map_mask = widen_planes(regs.seq[VGA_SEQ_MAP_MASK]);
}

// Power-on values: Bit Mask 0xFF, Map Mask 0x0F, everything else 0.
void reset_registers(int lines) {
  regs = VgaRegisters{};
  regs.lines = lines;
  derived = VgaDerived{};
  latches = 0;
}

// Eight pixels of one plane byte spread to one nibble each (bit 7 first), so
// four planes give eight colour numbers with three shifts and ORs: pixels
// 2j and 2j + 1 in byte j, the first in the low nibble.
struct SpreadTable {
  uint32_t nibbles[256];
};

constexpr SpreadTable make_spread_table() {
  SpreadTable t{};
  for (int v = 0; v < 256; ++v) {
    uint32_t word = 0;
    for (int i = 0; i < 8; ++i)
      if (v & (0x80 >> i)) word |= 1u << (4 * i);
    t.nibbles[v] = word;
  }
  return t;
}

constexpr SpreadTable spread = make_spread_table();

// Colour numbers of the 8 pixels at one byte address.
inline uint32_t eight_colours(uint32_t planes) {
  return spread.nibbles[planes & 0xFF] | spread.nibbles[(planes >> 8) & 0xFF] << 1 |
         spread.nibbles[(planes >> 16) & 0xFF] << 2 | spread.nibbles[planes >> 24] << 3;
}

// Two neighbouring pixels (a byte of eight_colours) as two host pixels, the
// first in the low half: one load and one store for two pixels.
struct PairTable {
  uint64_t xrgb[256];
};

constexpr PairTable make_pair_table() {
  PairTable t{};
  for (int v = 0; v < 256; ++v) t.xrgb[v] = uint64_t(vga_palette_rgb[v & 15]) | uint64_t(vga_palette_rgb[v >> 4]) << 32;
  return t;
}

constexpr PairTable pairs = make_pair_table();

// Each colour as the bytes R, G, B, 0 in memory order, for writing a host
// pixel of 3 bytes with one 4-byte store that the next pixel overwrites.
struct RgbTable {
  uint32_t rgb0[16];
};

constexpr RgbTable make_rgb_table() {
  RgbTable t{};
  for (int c = 0; c < 16; ++c) {
    uint32_t v = vga_palette_rgb[c];
    t.rgb0[c] = (v >> 16 & 0xFF) | (v & 0xFF00) | (v & 0xFF) << 16;
  }
  return t;
}

constexpr RgbTable rgb_bytes = make_rgb_table();

}  // namespace

void vga_set_mode(int lines) {
  std::memset(vga_memory, 0, sizeof vga_memory);
  reset_registers(lines == 350 ? 350 : VGA_MAX_LINES);
  vga_mark_changed(0, VGA_MAX_LINES - 1);
}

void vga_mark_changed(int first_line, int last_line) {
  ++vga_change_count;
  first_line = first_line < 0 ? 0 : first_line;
  last_line = last_line >= VGA_MAX_LINES ? VGA_MAX_LINES - 1 : last_line;
  if (first_line > last_line) return;
  uint32_t through_last = (2u << (last_line / VGA_BAND_LINES)) - 1;
  uint32_t before_first = (1u << (first_line / VGA_BAND_LINES)) - 1;
  vga_dirty_bands |= through_last & ~before_first;
}

int vga_lines() { return regs.lines; }

void outportb(uint16_t port, uint8_t value) {
  switch (port) {
    case VGA_SEQ_INDEX:  // sequencer index
      regs.seq_index = value;
      break;
    case VGA_SEQ_DATA:  // sequencer data
      if (regs.seq_index < sizeof regs.seq) regs.seq[regs.seq_index] = value;
      break;
    case VGA_GC_INDEX:  // Graphics Controller index
      regs.gc_index = value;
      break;
    case VGA_GC_DATA:  // Graphics Controller data
      if (regs.gc_index < sizeof regs.gc) regs.gc[regs.gc_index] = value;
      break;
    default:  // nothing else is attached
      return;
  }
  derive_masks();
}

void outport(uint16_t port, uint16_t value) {
  outportb(port, uint8_t(value & 0xFF));
  outportb(uint16_t(port + 1), uint8_t(value >> 8));
}

uint8_t inportb(uint16_t port) {
  switch (port) {
    case VGA_SEQ_INDEX:
      return regs.seq_index;
    case VGA_SEQ_DATA:
      return regs.seq_index < sizeof regs.seq ? regs.seq[regs.seq_index] : 0xFF;
    case VGA_GC_INDEX:
      return regs.gc_index;
    case VGA_GC_DATA:
      return regs.gc_index < sizeof regs.gc ? regs.gc[regs.gc_index] : 0xFF;
    default:  // an open bus reads all ones
      return 0xFF;
  }
}

// Offsets past the displayed planes (the rest of the 64 KiB segment) hold no
// memory here: reads give 0xFF and leave the latches, writes are lost.
uint8_t vga_read(uint32_t offset) {
  if (offset >= uint32_t(VGA_PLANE_BYTES)) return 0xFF;
  latches = vga_memory[offset];
  return uint8_t(latches >> (8 * derived.read_plane));
}

// Write mode 0. The rotate count of Data Rotate (bits 0-2) is not applied: the
// system always writes with a count of 0.
void vga_write(uint32_t offset, uint8_t value) {
  if (offset >= uint32_t(VGA_PLANE_BYTES)) return;
  uint32_t data = (value * 0x01010101u & ~derived.enable_set_reset) | (derived.set_reset & derived.enable_set_reset);
  switch (derived.function) {
    case 0:  // copy
      break;
    case 1:  // AND with the latches
      data &= latches;
      break;
    case 2:  // OR with the latches
      data |= latches;
      break;
    default:  // XOR with the latches
      data ^= latches;
      break;
  }
  data = (data & derived.bit_mask) | (latches & ~derived.bit_mask);
  uint32_t& word = vga_memory[offset];
  word = (word & ~derived.map_mask) | (data & derived.map_mask);
  ++vga_change_count;
  vga_dirty_bands |= 1u << (offset / (VGA_BYTES_PER_LINE * VGA_BAND_LINES));
}

uint8_t vga_pixel(int x, int y) {
  if (x < 0 || x >= VGA_WIDTH || y < 0 || y >= VGA_MAX_LINES) return 0;
  uint32_t word = vga_memory[y * VGA_BYTES_PER_LINE + (x >> 3)];
  int shift = 7 - (x & 7);
  uint8_t colour = 0;
  for (int p = 0; p < 4; ++p) colour |= uint8_t(((word >> (8 * p + shift)) & 1) << p);
  return colour;
}

void vga_set_pixel(int x, int y, uint8_t colour) {
  if (x < 0 || x >= VGA_WIDTH || y < 0 || y >= VGA_MAX_LINES) return;
  uint32_t& word = vga_memory[y * VGA_BYTES_PER_LINE + (x >> 3)];
  uint32_t bit = (0x80u >> (x & 7)) * 0x01010101u;
  word = (word & ~bit) | (widen_planes(colour) & bit);
  ++vga_change_count;
  vga_dirty_bands |= 1u << (y / VGA_BAND_LINES);
}

void vga_to_rgb(uint8_t* rgb) {
  const int words = regs.lines * VGA_BYTES_PER_LINE;
  for (int a = 0; a < words; ++a) {
    uint32_t colours = eight_colours(vga_memory[a]);
    // The frame's very last pixel has no room for the fourth byte.
    int stored = a == words - 1 ? 7 : 8;
    for (int i = 0; i < stored; ++i) {
      std::memcpy(rgb, &rgb_bytes.rgb0[(colours >> (4 * i)) & 0x0F], 4);
      rgb += 3;
    }
    if (stored == 7) {
      uint32_t v = vga_palette_rgb[colours >> 28];
      rgb[0] = uint8_t(v >> 16);
      rgb[1] = uint8_t(v >> 8);
      rgb[2] = uint8_t(v);
    }
  }
}

void vga_line_to_xrgb(int y, uint32_t* out) {
  const uint32_t* src = vga_memory + y * VGA_BYTES_PER_LINE;
  for (int b = 0; b < VGA_BYTES_PER_LINE; ++b) {
    uint32_t colours = eight_colours(src[b]);
    for (int j = 0; j < 4; ++j) {
      uint64_t two = pairs.xrgb[(colours >> (8 * j)) & 0xFF];
      std::memcpy(out + 2 * j, &two, sizeof two);  // little-endian: the first pixel lands first
    }
    out += 8;
  }
}

void vga_to_xrgb(uint32_t* pixels, int pitch_pixels) {
  for (int y = 0; y < regs.lines; ++y) vga_line_to_xrgb(y, pixels + ptrdiff_t(y) * pitch_pixels);
}
