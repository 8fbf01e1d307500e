// Group windows: a window centred on the screen with the group's title and its
// member boxes, the screen area under it saved in strips of at most 32767
// bytes and put back when it closes. Owns menu_state.window and group_rect.
#pragma once

constexpr int MAX_STRIP_BYTES = 32767;

// Columns, rows, size and place of the window for n members; the window spans
// x ... x+w, y ... y+h.
struct GroupGeometry {
  int columns, rows, w, h, x, y;
};
GroupGeometry group_geometry(int n);

// Opens top-level group k: returns its member count.
int open_group_window(int k);
// Restores the saved area and frees the strips.
void close_group_window();
// Frees the strips without drawing.
void drop_group_window();
// Computes the geometry for n members and saves the area: 0, or -1 when it
// was not saved.
int save_group_area(int n);
void draw_group_frame(int k);
// Strictly inside the saved area of the open window.
bool in_group_rect(int x, int y);
