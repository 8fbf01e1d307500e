// Writing display memory the adapter's way, shared by the glyph blitters and
// the shading: Set/Reset supplies the colour, the Bit Mask picks the pixels of
// a byte, and a read before the write loads the latches so that the other
// pixels keep their colour. No state of its own (the registers are the PC's).
#pragma once
#include <cstdint>

#include "platform/vga.h"

// Set/Reset := colour on all four planes.
inline void display_write_begin(uint16_t colour) {
  outport(VGA_GC_INDEX, uint16_t((colour & 0x0F) << 8 | VGA_GC_SET_RESET));
  outport(VGA_GC_INDEX, uint16_t(0x0F << 8 | VGA_GC_ENABLE_SET_RESET));
}

// The pixels of mask in the display byte at offset take the Set/Reset colour.
// A byte with an empty mask is left alone: its write would change nothing.
inline void display_write_masked(int32_t offset, uint8_t mask) {
  if (mask == 0) return;
  outport(VGA_GC_INDEX, uint16_t(mask << 8 | VGA_GC_BIT_MASK));
  uint8_t latched = vga_read(uint32_t(offset));
  vga_write(uint32_t(offset), latched);
}

// Bit Mask := 0xFF and Enable Set/Reset := 0, as the drawing library expects.
inline void display_write_end() {
  outport(VGA_GC_INDEX, uint16_t(0xFF << 8 | VGA_GC_BIT_MASK));
  outport(VGA_GC_INDEX, uint16_t(0x00 << 8 | VGA_GC_ENABLE_SET_RESET));
}

// Offset of the display byte that holds pixel (x, y); x may be any value, the
// byte column is x div 8 rounded down.
inline int32_t display_offset(int x, int y) { return int32_t(y) * VGA_BYTES_PER_LINE + (x >> 3); }
