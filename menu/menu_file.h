// The menu definition file mibo.def (a header, the 20-record top-level table and
// one 8-record group block per top-level slot) and the options file mibooptn.dat.
// Owns the in-memory top-level table, the group buffer, the header and the two
// open streams (the global record menu_file), for the whole run.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int MAX_TOP_ITEMS = 20;    // top-level records in mibo.def
constexpr int MAX_GROUP_ITEMS = 8;   // members in one group block

constexpr int MENU_TITLE_MAX = 12;   // bytes of a title before its NUL
constexpr int MENU_PATH_MAX = 40;    // bytes of workdir or program before its NUL

// The file records are packed: their 16-bit fields may lie at odd addresses,
// so read them by value (int(item.member_count)); never bind a reference or a
// pointer to one.
#pragma pack(push, 1)
// One registered program or group, the same in the file and in memory.
struct MenuItem {
  int16_t icon;              // icon number, 1-based into the icon library, 0 none
  char title[14];            // Johab, NUL-terminated, at most 12 bytes
  char workdir[41];          // working directory, first character the drive letter
  char program[41];          // program with optional path and options after blanks
  uint8_t is_group;          // 1 group, 0 program
  int16_t member_count;      // members of a group, 0-8; 0 in program records
};
static_assert(sizeof(MenuItem) == 101, "MenuItem is a 101-byte file record");

// The 7 bytes at offset 0 of mibo.def.
struct MenuFileHeader {
  uint8_t mark1;             // written as 1 when created, carried unchanged
  uint8_t mark2;             // written as 5 when created, carried unchanged
  int16_t item_count;        // top-level records in use, 0-20
  int16_t reopen_group;      // top-level number of the group to reopen, 0 none
  uint8_t sound_on;          // mouse selections sound the click tone
};
static_assert(sizeof(MenuFileHeader) == 7, "MenuFileHeader is 7 bytes");

// The whole of mibooptn.dat.
struct MenuOptions {
  uint8_t popup_mode;        // 1 pop-up command menu, 0 menu bar
  uint8_t bar_open;          // the bar shows its buttons at start; written back as 0
  uint8_t frame_style;       // 0-3, how item boxes are framed
  uint8_t reserved[125];     // carried unchanged when the file is rewritten
};
static_assert(sizeof(MenuOptions) == 128, "MenuOptions is the 128-byte options file");
#pragma pack(pop)

constexpr long MENU_HEADER_SIZE = 7;
constexpr long MENU_RECORD_SIZE = 101;
constexpr long MENU_BLOCK_SIZE = MAX_GROUP_ITEMS * MENU_RECORD_SIZE;             // 808
constexpr long MENU_TABLE_OFFSET = MENU_HEADER_SIZE;                              // 7
constexpr long MENU_BLOCKS_OFFSET = MENU_HEADER_SIZE + MAX_TOP_ITEMS * MENU_RECORD_SIZE;  // 2027
constexpr long MENU_FILE_SIZE = MENU_BLOCKS_OFFSET + MAX_TOP_ITEMS * MENU_BLOCK_SIZE;     // 18187
constexpr uint32_t MENU_WORK_BUFFER_SIZE = MAX_TOP_ITEMS * MAX_GROUP_ITEMS * MENU_RECORD_SIZE;  // 16160
constexpr long OPTIONS_FILE_SIZE = 128;

constexpr const char* MENU_FILE_NAME = "mibo.def";
constexpr const char* OPTIONS_FILE_NAME = "mibooptn.dat";

// The menu definition in memory. The run state of the Menu program works on
// these tables directly: items/item_count are its top-level table and count,
// group_items its buffer of the open group's members.
struct MenuFile {
  MenuItem items[MAX_TOP_ITEMS];        // records 1-20 of the top-level table
  int16_t item_count;                   // records in use, 0-20; the true count during a run
  MenuItem group_items[MAX_GROUP_ITEMS];  // one group block (the open group's members)
  MenuFileHeader header;                // as read; the caller sets reopen_group and sound_on before close
  FILE* def_stream;                     // mibo.def, open from load_menu_file to close_menu_file
  FILE* options_stream;                 // mibooptn.dat, open from load_options to save_options
  int16_t count_on_disk;                // the item count the file's header holds now
};
extern MenuFile menu_file;

// Opens mibo.def, creating it (18187 bytes, header 01 05 00 00 00 00 00, zero
// records) when it does not exist, and reads the header and the records in use.
// 0, or -1 when the file can neither be opened nor created.
int load_menu_file();
// g != 0: the 8 records of block g into group_items. g = 0 does nothing. 0.
int read_group_block(int g);
// g != 0: group_items[i] as member i (0-based) of block g, then top-level
// record g (its member_count may have changed). g = 0: items[i] as top-level
// record i + 1. 0, or -1 for a slot outside the file or no open file.
int write_menu_record(int g, int i);
// g != 0: group_items as block g. g = 0: the 20 top-level records. 0 or -1.
int write_record_block(int g);
// Deletes top-level record k (1-based) with its group block; later records
// move down one slot with their blocks. -1 with nothing changed when there is
// no memory for the work buffer or no record k.
int remove_top_item(int k);
// Reorders: in a group (in_group != 0) member from to member to of block g; at
// top level record from to slot to, its block with it (g unused). Numbers are
// 1-based. -1 with nothing changed when there is no memory for the work buffer.
int move_menu_record(int g, int from, int to, int in_group);
// Writes the header (item count := item_count) and closes mibo.def. 0, or -1
// when no file is open.
int close_menu_file();
// Writes the header now with the current item count; called by every
// operation here that changes the count, so that a run ended any other way
// than by close_menu_file keeps its items. 0 or -1.
int write_menu_header();

// Fills options from mibooptn.dat, creating it with the defaults (1, 0, 3,
// then zeros) when it does not exist; the file stays open for save_options.
// -1 when it can neither be opened nor created: options then hold the
// defaults and save_options writes nothing.
int load_options(MenuOptions* options);
// Rewrites the 128 bytes and closes mibooptn.dat. 0, or -1 when it is not open.
int save_options(const MenuOptions* options);
