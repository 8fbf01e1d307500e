// Copying one package file from the diskette to the installation directory,
// with its date and time stamp, and the wait for a retry after a failed copy.
// Owns the copy buffer.
#include <cstdio>

#include "screen/keyboard.h"
#include "platform/dos.h"
#include "platform/dos_programs.h"
#include "setup/installer.h"

namespace {

unsigned char copy_buffer[COPY_PIECE_BYTES];

// Copies length bytes in pieces; false when a read or a write came out short.
bool copy_pieces(FILE* from, FILE* to, long length) {
  if (length < 0) return false;
  while (length > 0) {
    size_t piece = length > COPY_PIECE_BYTES ? size_t(COPY_PIECE_BYTES) : size_t(length);
    if (std::fread(copy_buffer, 1, piece, from) != piece) return false;
    if (std::fwrite(copy_buffer, 1, piece, to) != piece) return false;
    length -= long(piece);
  }
  // Bytes still buffered could find the disk full only at the close.
  return std::fflush(to) == 0;
}

}  // namespace

int copy_package_file(const char* source, const char* target) {
  if (dos_access(source) != 0) {
    show_status(TEXT_MISSING_SOURCE, source);
    uint16_t key = read_key();
    if (key == 'n' || key == 'N') end_installation("Abort program installation.\n");
    return 0;
  }
  // Installing from the installation directory itself, by any drive or link,
  // names each file twice; deleting the target would delete the only copy.
  if (dos_same_file(source, target)) return 0;
  if (dos_access(target) == 0) dos_unlink(target);
  FILE* from = dos_fopen(source, "rb");
  FILE* to = dos_fopen(target, "wb");
  if (from == nullptr || to == nullptr) {
    if (from != nullptr) std::fclose(from);
    if (to != nullptr) std::fclose(to);
    return -1;
  }
  DosFileTime stamp;
  bool stamped = dos_getftime(from, &stamp) == 0;
  bool whole = copy_pieces(from, to, dos_filelength(from));
  // The loader and the Menu program must stay programs on the host.
  if (whole) dos_keep_program_permission(from, to);
  if (whole && stamped) dos_setftime(to, &stamp);
  std::fclose(from);
  if (std::fclose(to) != 0) whole = false;
  return whole ? 0 : -1;
}

uint16_t wait_retry_key() {
  flush_keys();
  for (;;) {
    uint16_t key = read_key();
    // The package comes on one diskette: skipping a disk is a retry too.
    if (key == KEY_ENTER || key == KEY_F10) return key;
    if (key == KEY_ESC) end_installation("Abort installation.\n");
  }
}
