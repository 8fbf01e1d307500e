// The shared drawing primitives of every window: a solid panel, raised and
// sunken edges, a white outline, labelled buttons, the checkerboard shading,
// the message line, the modal yes/no box and a one-bit to planar converter.
// Owns the widget colours.
#pragma once
#include <cstdint>

// Widget colours (0-15), 0 until the program sets them at start-up.
extern uint16_t light_colour;   // lit edges: top and left raised, bottom and right sunken
extern uint16_t panel_colour;   // the face of a panel
extern uint16_t shadow_colour;  // shaded edges: bottom and right raised, top and left sunken

// light_colour 15, panel_colour 7, shadow_colour 8: the colours of every screen.
void reset_widget_colours();

// These draw at once and leave the mouse cursor to the caller; rectangles are
// inclusive corners. Colours, fill style and write mode may be left changed.
void fill_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void bevel_out(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void bevel_in(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// A white outline in copy mode.
void frame_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// A raised button around the label (8 pixels a byte), the label in black from
// (x + 8, y + 8); the text cursor is left after it. Returns the label's bytes.
int draw_button(int16_t x, int16_t y, const char* label);
// The same, width character cells wide, for labelled input fields.
int draw_button_w(int16_t x, int16_t y, const char* label, int width);
// Light grey on the pixels of the one-pixel checkerboard, the others as they
// are; the rectangle is cut to the screen less its last column and row.
void shade_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// The message line: the bottom 18 rows of the screen cleared to black and the
// text drawn in white from (8, max_y - 16); text colours are left 15 on 0.
// The text is shown as it stands: a % in it is a percent sign.
void show_message(const char* text);
// The same with the text formatted like printf from format and at least one
// argument; a result longer than the line's 81 bytes is cut at a character
// boundary, never written past the line's buffer.
void show_message_formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
template <typename First, typename... Rest>
void show_message(const char* format, First first, Rest... rest) {
  show_message_formatted(format, first, rest...);
}

// The modal yes/no box in the middle of the screen with lines[first] ...
// lines[first + count - 1], one a row. Returns 'y' (Y, the left button after
// its release), 'n' (N, Esc, the right button after its release) or any other
// key as read_key gave it. The screen under the box is put back when the far
// heap had room to save it; otherwise the box stays.
uint16_t ask_yes_no(const char* const* lines, int first, int count);

// A one-bit bitmap (rows of (width - 1) / 8 + 1 bytes, bit 7 leftmost) as the
// pixel part of a display image in colour: per row the plane 3, 2, 1, 0 rows.
// dst holds 4 * bytes-per-row * height bytes.
void mono_to_planes(const uint8_t* src, uint8_t* dst, int width, int height, uint16_t colour);
