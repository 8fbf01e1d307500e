// The menu definition mibo.def and the options file mibooptn.dat as whole
// images in memory, and the operations on their records that the Menu
// program and the command-line tools share: where a record lies, a fresh file,
// a record made safe to show, inserting, removing and reordering slots with
// their group blocks. No global state.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "formats/menu_records.h"

#pragma pack(push, 1)
// The whole of mibo.def, byte for byte.
struct MenuImage {
  MenuFileHeader header;
  MenuItem table[MAX_TOP_ITEMS];                    // top-level record k at table[k - 1]
  MenuItem blocks[MAX_TOP_ITEMS][MAX_GROUP_ITEMS];  // block g at blocks[g - 1]
};
#pragma pack(pop)
static_assert(sizeof(MenuImage) == MENU_FILE_SIZE, "MenuImage is the whole mibo.def");

// The header of a new mibo.def: marks 1 and 5, no items, no group to reopen, no click.
constexpr MenuFileHeader FRESH_MENU_HEADER = {1, 5, 0, 0, 0};
// mibooptn.dat when created: the pop-up command menu, the bar closed, frame style 3.
MenuOptions fresh_menu_options();

// Offset of top-level record k (1-based) and of group block g (1-based).
inline long menu_record_offset(int k) { return MENU_TABLE_OFFSET + (k - 1) * MENU_RECORD_SIZE; }
inline long menu_block_offset(int g) { return MENU_BLOCKS_OFFSET + (g - 1) * MENU_BLOCK_SIZE; }

// A fresh image: the header above, every record zero.
void fresh_menu_image(MenuImage* image);

// A record from a damaged or foreign file must not let a text run on past its
// field or a group claim more members than a block holds.
void make_menu_record_safe(MenuItem* item);

// Moves slot from to slot to (0-based) in an array of slots of size bytes,
// shifting the slots between by one place.
void move_menu_slot(void* slots, long size, int from, int to);

// The top-level records in use by the header's count, 0-20.
int menu_image_count(const MenuImage& image);
// Deletes top-level record k (1-based) of n with its block: later records move
// down with their blocks, record n and block n become zero.
void remove_menu_slot(MenuItem* table, MenuItem (*blocks)[MAX_GROUP_ITEMS], int k, int n);
// Moves top-level record from to slot to (1-based), its block with it.
void move_menu_top(MenuItem* table, MenuItem (*blocks)[MAX_GROUP_ITEMS], int from, int to);

// Puts item into slot at (1-based) of the top level when group is 0, with an
// empty block, or among the members of top-level record group; the records
// from at on move up one place (the top level's with their blocks, the group
// to reopen following its group), and the count grows by one. at is 1 to one
// past the count; the caller has checked there is room.
void insert_menu_item(MenuImage* image, const MenuItem& item, int group, int at);

// Reads whole files on host paths (the image itself is the file's bytes to
// write, *after the bytes the file holds past it, kept by every edit as the
// Menu program keeps them). A mibo.def shorter than 18187 bytes reads as
// zeros past its end, as the Menu program reads it. Only a regular file of at
// most DATA_FILE_MAX_BYTES is read, as the Menu program reads it. false with
// errno and *error saying why.
bool read_menu_image(const std::string& file, MenuImage* image, std::vector<uint8_t>* after, std::string* error);
bool read_menu_options(const std::string& file, MenuOptions* options, std::vector<uint8_t>* after, std::string* error);
