// The icon editor: a new 64 x 64 icon, or a changed one, drawn cell by cell in
// the 16 colours on a grid magnified four times, with a preview at actual size
// that is the icon itself: storing captures the preview into the icon
// library's image and writes it to the library.
// Owns icon_editor_state, the working state of the one editor open at a time.
#pragma once
#include <cstdint>

#include "screen/mouse_layer.h"

constexpr int EDITOR_CELLS = 64;                    // cells a side: one icon pixel each
constexpr int GRID_LEFT = 16, GRID_TOP = 16;        // the grid's first cell
constexpr int GRID_RIGHT = 271, GRID_BOTTOM = 271;  // the grid's own rectangle
constexpr int CELL_PIXELS = 4;                      // a cell is a 4 x 4 block on the grid
constexpr int PREVIEW_X = 352, PREVIEW_Y = 240;     // the preview's top-left pixel
constexpr int PALETTE_SLOTS = 16;                   // slot s shows colour s - 1
constexpr int EDITOR_BUTTONS = 6;

// Tools, by the numbers of the buttons that choose them.
constexpr int TOOL_DOT = 3;     // 점찍기
constexpr int TOOL_LINE = 4;    // 직  선
constexpr int TOOL_BOX = 5;     // 네모칠
constexpr int TOOL_CIRCLE = 6;  // 원그리기

// The three areas the keyboard acts on, in the order Tab moves through them.
enum EditorFocus : uint8_t {
  FOCUS_PALETTE,  // arrows choose the colour
  FOCUS_GRID,     // arrows move the cell cursor, Space paints it
  FOCUS_BUTTONS,  // Up and Down reach 진행 and 취소, Enter acts on the selected one
};

struct IconEditor {
  uint16_t icon;        // 0 for a new icon, else the 1-based number being changed
  uint8_t colour;       // current colour 0-15
  int16_t slot;         // palette slot 1-16 of the current colour
  int16_t prev_slot;    // the slot drawn sunken before the last change
  uint8_t tool;         // TOOL_DOT ... TOOL_CIRCLE
  int16_t button;       // selected button 1-6 (the last pressed, or the keyboard's)
  int16_t prev_button;  // the one drawn sunken before
  uint8_t focus;        // an EditorFocus
  int16_t cursor_x;     // keyboard cursor cell, each 0-63
  int16_t cursor_y;
  uint8_t ended;  // stored or cancelled
};
extern IconEditor icon_editor_state;

// Runs the editor on icon n (1-based), or on a new icon when n is 0, until the
// user stores or cancels. Storing overwrites icon n, or appends a new icon and
// raises the library's count. The caller redraws its own screen afterwards.
void icon_editor(uint16_t n);

// A cell of the icon, x and y 0-63 inside it.
struct Cell {
  int16_t x;
  int16_t y;
};
// The cell under a screen position of the grid, by floor division.
Cell cell_at(int16_t screen_x, int16_t screen_y);
// Paints one cell in the current colour: the preview pixel and the 4 x 4 block
// on the grid. Cells outside 0-63 are not part of the icon and are dropped.
void paint_cell(int16_t x, int16_t y);
// The three shapes, committed between two cells (the line and the box) or
// two screen positions of the grid (the circle: press and release).
void paint_line(Cell a, Cell b);
void paint_box(Cell a, Cell b);
void paint_circle(int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// Where things lie, as the hit tests see them.
HitRect editor_button_rect(int k);  // k 1-6
HitRect palette_slot_rect(int s);   // s 1-16
