// The menu definition file mibo.def (a header, the 20-record top-level table and
// one 8-record group block per top-level slot) and the options file mibooptn.dat.
// Owns the in-memory top-level table, the group buffer and the header (the
// global record menu_file), for the whole run.
//
// Every write below is one edit: the file is replaced whole, so that on disk
// it is always the state before or after an edit. When the write fails (a
// full disk, an I/O error, a read-only file or folder) it returns -1 with
// write_error set, the file keeps its last whole state and the tables in
// memory are put back to it (group_items to the block of the group written),
// so the screen never shows the edit as done. -1 with write_error 0 is a
// refusal with nothing changed (no such slot, no memory).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/menu_records.h"
#include "platform/file_set.h"

// The menu definition in memory. The run state of the Menu program works on
// these tables directly: items/item_count are its top-level table and count,
// group_items its buffer of the open group's members.
struct MenuFile {
  MenuItem items[MAX_TOP_ITEMS];          // records 1-20 of the top-level table
  int16_t item_count;                     // records in use, 0-20; the true count during a run
  MenuItem group_items[MAX_GROUP_ITEMS];  // one group block (the open group's members)
  MenuFileHeader header;                  // as read; the caller sets reopen_group and sound_on before close
  bool def_open;                          // mibo.def is read, from load_menu_file to close_menu_file
  bool options_open;                      // mibooptn.dat may be written, from load_options to save_options
  int16_t count_on_disk;                  // the item count the file's header holds now
  int write_error;                        // errno of the last write that failed, 0 when it was written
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
// group_items as block g and the 20 top-level records in one edit (a member
// removed and its group's count). 0 or -1.
int write_group_with_table(int g);
// Deletes top-level record k (1-based) with its group block; later records
// move down one slot with their blocks. -1 with nothing changed when there is
// no memory for the work buffer or no record k.
int remove_top_item(int k);
// Reorders: in a group (in_group != 0) member from to member to of block g; at
// top level record from to slot to, its block with it (g unused). Numbers are
// 1-based. -1 with nothing changed when there is no memory for the work buffer.
int move_menu_record(int g, int from, int to, int in_group);
// Writes the header (item count := item_count) and closes mibo.def. 0, or -1
// when no file is open or the write failed (write_error).
int close_menu_file();
// The end of a run: the header into mibo.def as close_menu_file puts it and
// options into mibooptn.dat as save_options does, both files replaced as one
// edit (a file set when both are written), both closed. Not done: write_error
// set and *failed the DOS name of the file that could not be written; with
// nothing_done both files hold their last whole state, with unfinished the
// next start of the Menu program or a command finishes the edit.
FileSetResult close_menu_files(const MenuOptions* options, std::string* failed);
// Writes the header now with the current item count; called by every
// operation here that changes the count, so that a run ended any other way
// than by close_menu_file keeps its items. 0 or -1.
int write_menu_header();

// The files' full DOS names as load_menu_file and load_options found them
// ("C:\MIBO\mibo.def"), which every later write uses.
const char* menu_file_full_name();
const char* options_file_full_name();

// Fills options from mibooptn.dat, creating it with the defaults (1, 0, 3,
// then zeros) when it does not exist; the file stays open for save_options.
// -1 when it can neither be read nor created (errno): options then hold the
// defaults and save_options writes nothing; -1 also for a file that can be
// read but not written, whose settings are taken and which is left as it is.
int load_options(MenuOptions* options);
// Rewrites the 128 bytes of mibooptn.dat whole (any bytes after them kept).
// 0, or -1 when it is not open (errno 0) or the write failed (errno).
int save_options(const MenuOptions* options);
