// The records of the menu definition file mibo.def (a 7-byte header, the
// 20-record top-level table, then one 8-record group block per top-level
// slot) and of the options file mibooptn.dat, as they lie on disk. Layouts and
// sizes only: no run-time state, so every program and tool may include it.
#pragma once
#include <cstdint>

constexpr int MAX_TOP_ITEMS = 20;   // top-level records in mibo.def
constexpr int MAX_GROUP_ITEMS = 8;  // members in one group block

// A data file (mibo.def, mibooptn.dat, mibophon.dat, miboicon.whf) longer than
// this is something else in its place: the Menu program takes no such file
// into memory, and the commands refuse it the same way.
constexpr long DATA_FILE_MAX_BYTES = 16L << 20;

constexpr int MENU_TITLE_MAX = 12;  // bytes of a title before its NUL
constexpr int MENU_PATH_MAX = 40;   // bytes of workdir or program before its NUL

// The file records are packed: their 16-bit fields may lie at odd addresses,
// so read them by value (int(item.member_count)); never bind a reference or a
// pointer to one.
#pragma pack(push, 1)
// One registered program or group, the same in the file and in memory.
struct MenuItem {
  int16_t icon;          // icon number, 1-based into the icon library, 0 none
  char title[14];        // Johab, NUL-terminated, at most 12 bytes
  char workdir[41];      // working directory, first character the drive letter
  char program[41];      // program with optional path and options after blanks
  uint8_t is_group;      // 1 group, 0 program
  int16_t member_count;  // members of a group, 0-8; 0 in program records
};
static_assert(sizeof(MenuItem) == 101, "MenuItem is a 101-byte file record");

// The 7 bytes at offset 0 of mibo.def.
struct MenuFileHeader {
  uint8_t mark1;         // written as 1 when created, carried unchanged
  uint8_t mark2;         // written as 5 when created, carried unchanged
  int16_t item_count;    // top-level records in use, 0-20
  int16_t reopen_group;  // top-level number of the group to reopen, 0 none
  uint8_t sound_on;      // mouse selections sound the click tone
};
static_assert(sizeof(MenuFileHeader) == 7, "MenuFileHeader is 7 bytes");

// The whole of mibooptn.dat.
struct MenuOptions {
  uint8_t popup_mode;     // 1 pop-up command menu, 0 menu bar
  uint8_t bar_open;       // the bar shows its buttons at start; written back as 0
  uint8_t frame_style;    // 0-3, how item boxes are framed
  uint8_t reserved[125];  // carried unchanged when the file is rewritten
};
static_assert(sizeof(MenuOptions) == 128, "MenuOptions is the 128-byte options file");
#pragma pack(pop)

constexpr long MENU_HEADER_SIZE = 7;
constexpr long MENU_RECORD_SIZE = 101;
constexpr long MENU_BLOCK_SIZE = MAX_GROUP_ITEMS * MENU_RECORD_SIZE;                            // 808
constexpr long MENU_TABLE_OFFSET = MENU_HEADER_SIZE;                                            // 7
constexpr long MENU_BLOCKS_OFFSET = MENU_HEADER_SIZE + MAX_TOP_ITEMS * MENU_RECORD_SIZE;        // 2027
constexpr long MENU_FILE_SIZE = MENU_BLOCKS_OFFSET + MAX_TOP_ITEMS * MENU_BLOCK_SIZE;           // 18187
constexpr uint32_t MENU_WORK_BUFFER_SIZE = MAX_TOP_ITEMS * MAX_GROUP_ITEMS * MENU_RECORD_SIZE;  // 16160
constexpr long OPTIONS_FILE_SIZE = 128;

constexpr const char* MENU_FILE_NAME = "mibo.def";
constexpr const char* OPTIONS_FILE_NAME = "mibooptn.dat";
