// The EGA/VGA display memory: four bit planes of 80 bytes a scan line, the
// Graphics Controller (ports 0x3CE/0x3CF) and the sequencer Map Mask
// (0x3C4/0x3C5 index 2), written in write mode 0 as the adapter does it.
// Owns the planes, the latches and the register file.
#pragma once
#include <cstdint>

constexpr uint16_t VGA_SEQ_INDEX = 0x3C4;
constexpr uint16_t VGA_SEQ_DATA = 0x3C5;
constexpr uint16_t VGA_GC_INDEX = 0x3CE;
constexpr uint16_t VGA_GC_DATA = 0x3CF;

constexpr uint8_t VGA_GC_SET_RESET = 0;
constexpr uint8_t VGA_GC_ENABLE_SET_RESET = 1;
constexpr uint8_t VGA_GC_DATA_ROTATE = 3;  // bits 3-4: 0 copy, 1 AND, 2 OR, 3 XOR
constexpr uint8_t VGA_GC_READ_MAP = 4;
constexpr uint8_t VGA_GC_BIT_MASK = 8;
constexpr uint8_t VGA_SEQ_MAP_MASK = 2;

constexpr int VGA_WIDTH = 640;
constexpr int VGA_BYTES_PER_LINE = 80;
constexpr int VGA_MAX_LINES = 480;
constexpr int VGA_PLANE_BYTES = VGA_BYTES_PER_LINE * VGA_MAX_LINES;

// Display memory: byte address a holds plane p in bits 8p..8p+7.
extern uint32_t vga_memory[VGA_PLANE_BYTES];

// Sets up a graphics mode of 480 (VGA) or 350 (EGA) lines, clears the planes and
// puts every register to its power-on value (map mask 0x0F, bit mask 0xFF).
void vga_set_mode(int lines);
int vga_lines();

// Port I/O as the program does it with outportb / outport (index in the low
// byte, data in the high byte).
void outportb(uint16_t port, uint8_t value);
void outport(uint16_t port, uint16_t value);
uint8_t inportb(uint16_t port);

// A CPU read of segment 0xA000 at offset: loads the four latches and returns
// the plane chosen by Read Map Select.
uint8_t vga_read(uint32_t offset);
// A CPU write in write mode 0: Set/Reset, Enable Set/Reset, the function
// select, the Bit Mask and the Map Mask combined with the latches.
void vga_write(uint32_t offset, uint8_t value);

// The colour (0-15) of one pixel, straight from the planes.
uint8_t vga_pixel(int x, int y);
void vga_set_pixel(int x, int y, uint8_t colour);

// Counts every change of display memory, so hosts present only new pictures.
extern uint32_t vga_change_count;
// Which lines changed since a host last took them, in bands of VGA_BAND_LINES:
// bit b for lines 16 b to 16 b + 15. A host that shows display memory clears
// the bits it has shown.
constexpr int VGA_BAND_LINES = 16;
constexpr uint32_t VGA_ALL_BANDS = (1u << (VGA_MAX_LINES / VGA_BAND_LINES)) - 1;
extern uint32_t vga_dirty_bands;
// For code that writes vga_memory itself: counts one change of lines
// first_line..last_line (clipped to the planes) and marks their bands.
void vga_mark_changed(int first_line, int last_line);

// The default 16-colour palette as 0xRRGGBB.
extern const uint32_t vga_palette_rgb[16];

// The picture as 640 x lines RGB bytes (3 a pixel) for hosts and snapshots.
void vga_to_rgb(uint8_t* rgb);
// The same as 32-bit 0x00RRGGBB pixels with the given row pitch in pixels.
void vga_to_xrgb(uint32_t* pixels, int pitch_pixels);
// One line (below the mode's lines) as 640 such pixels.
void vga_line_to_xrgb(int y, uint32_t* pixels);
