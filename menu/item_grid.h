// The menu screen: the light-blue desktop with its frame and the background
// picture from miboback.whf, the grid of item boxes (icon and title) for the
// top level and, through the same routine, for the members of a group window,
// the selection marks and the full redraw. Owns no state of its own; it fills
// the hit rectangles of menu_state.
#pragma once
#include "screen/mouse_layer.h"
#include "appcore/menu_file.h"
#include "formats/picture_records.h"

// Grid cells and the item box inside one.
constexpr int CELL_W = 126, CELL_H = 98;
constexpr int BOX_W = 112, BOX_H = 88;  // the box spans x ... x+112, y ... y+88
constexpr int TOP_COLUMNS = 5, GROUP_COLUMNS = 4;
constexpr int GRID_X = 11, GRID_Y = 20;  // origin of the top-level grid

int draw_desktop();
int draw_back_picture();
// Draws n boxes of records at origin (x0, y0) and stores their rectangles in rects.
int draw_item_grid(int x0, int y0, const MenuItem* records, HitRect* rects, int n, int in_group);
void highlight_item(int k, int marked);
void highlight_member(int k, int marked);
void invert_item(int k);
void redraw_screen(int in_group);
