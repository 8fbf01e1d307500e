// Text drawing from the compiled-in fonts: Johab strings through the text
// cursor, Hangul syllables composed from component glyphs, and the two glyph
// blitters that write display memory through the Graphics Controller.
// Owns the text cursor and colours, the font table pointers, the two scratch
// buffers from the far heap and the buffer of char_to_string.
#pragma once
#include <cstdint>

// The text cursor: top-left pixel of the next character cell.
extern int16_t text_x;
extern int16_t text_y;
// Colour (0-15) of glyph pixels.
extern uint16_t text_ink;
// Background colour for erasing a character cell and for the caret; text
// drawing itself never paints it.
extern uint16_t text_paper;

// Points the text routines at the font tables and takes the two scratch
// buffers (32 and 132 bytes) from the far heap. 0, or -1 after printing the
// three lines of the "hangul system error" when the far heap has no room.
int font_init();
// Gives the scratch buffers back.
void font_release();

// Sets the cursor to (x, y) and draws the zero-terminated Johab string s in
// text_ink, only glyph pixels; the cursor is left after the last character.
// Returns the length of s in bytes. Leaves the mouse cursor to the caller.
int draw_text(int16_t x, int16_t y, const char* s);
// Draws one character (an ASCII code or a two-byte Johab code) at the cursor
// and advances it, hiding the mouse cursor meanwhile.
void put_char(uint16_t code);
// The string of one character in a 3-byte buffer of this module, overwritten
// by the next call: the two bytes of a Johab code (bit 15 set), else the low
// byte, or a space for a code below 0x20.
const char* char_to_string(uint16_t code);
// Draws the two-byte character code with its top-left pixel at (x, y) in
// text_ink: a syllable composed from its parts, a symbol or Hanja from its
// glyph, a pair that is no Johab character as the replacement box. The
// cursor does not move.
void draw_hangul(int16_t x, int16_t y, uint16_t code);
// One cell forward or back: wide 1 is a Hangul cell (16 pixels), 0 an ASCII
// cell (8 pixels); both wrap at the screen's edges.
void cursor_advance(int wide);
void cursor_back(int wide);

// Write a one-bit bitmap (16 x 16 in 32 bytes, or 8 x 16 in 16 bytes; bit 7
// the leftmost pixel) at any pixel position: set bits take colour, clear bits
// leave the screen as it is. No clipping.
void blit_glyph16(int16_t x, int16_t y, const uint8_t* bitmap, uint16_t colour);
void blit_glyph8(int16_t x, int16_t y, const uint8_t* bitmap, uint16_t colour);
