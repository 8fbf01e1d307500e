// The Hanja candidate box beside a field: the Hanja a syllable reads as,
// with their meanings, nine a page, chosen by number, arrows and Enter, or
// the mouse. Owns the candidates of the box that is open.
#pragma once
#include <cstdint>

constexpr int HANJA_PAGE_ROWS = 9;

// Opens the box beside the syllable's cell at (x, y) and waits for a choice:
// 1-9 pick on the page, Up and Down move the mark (across pages), Left,
// Right, Page Up and Page Down turn pages, Enter picks the mark, a click on
// a row picks it; Esc, the right button or a click outside close the box.
// The chosen Hanja's Johab code, or 0. Sets *no_dictionary (and opens
// nothing) when there is no dictionary; a syllable without Hanja says so on
// the message line. The screen under the box is put back.
uint16_t choose_hanja(uint16_t syllable, int16_t x, int16_t y, bool* no_dictionary);

// The rectangle of row k (0-8) of a box opened for a cell at (x, y), for
// tests and the mouse.
struct HanjaRowRect {
  int16_t x1, y1, x2, y2;
};
HanjaRowRect hanja_row_rect(int16_t x, int16_t y, int k);

// The line editor gets the message line and this box (line_editor_services).
void connect_line_editor();
