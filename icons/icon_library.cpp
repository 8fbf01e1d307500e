// The icon library miboicon.whf: open, read, seek, write and draw its icons
// through the one image buffer. Owns icon_library.
#include "icons/icon_library.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/farheap.h"
#include "widgets/widgets.h"
#include "platform/graph.h"

IconLibrary icon_library{};

namespace {

// The library's full DOS name as it was opened: a write replaces that file
// and opens the new one in its place.
std::string library_name;

long icon_offset(uint16_t i) { return ICON_HEADER_SIZE + long(i) * icon_library.bytes_per_icon; }

// An icon that is not in the library shows as an empty light grey square, the
// same picture the icon editor starts a new icon with.
void blank_image() {
  for (int row = 0; row < ICON_SIZE; row++) {
    uint8_t* planes = icon_library.image->pixels + row * 4 * ICON_PLANE_ROW_BYTES;
    memset(planes, 0x00, ICON_PLANE_ROW_BYTES);                             // plane 3
    memset(planes + ICON_PLANE_ROW_BYTES, 0xFF, 3 * ICON_PLANE_ROW_BYTES);  // planes 2, 1, 0
  }
}

// Reads one icon at the current position. A read that comes short leaves the
// rest of the image as it was.
int read_current() {
  size_t got = fread(icon_library.image->pixels, 1, icon_library.bytes_per_icon, icon_library.file);
  return got == icon_library.bytes_per_icon ? 0 : -1;
}

void forget_library() {
  if (icon_library.file != nullptr) fclose(icon_library.file);
  if (icon_library.image != nullptr) far_free(icon_library.image);
  icon_library = IconLibrary{};
}

}  // namespace

int open_icon_library() {
  forget_library();
  if (dos_access(ICON_LIBRARY_NAME) != 0) {
    errno = ENOENT;
    return -1;
  }
  if (!dos_full_name(ICON_LIBRARY_NAME, &library_name)) library_name = ICON_LIBRARY_NAME;
  icon_library.file = dos_fopen(library_name.c_str(), "r+b");
  if (icon_library.file == nullptr) return -1;
  long length = dos_filelength(icon_library.file);
  if (length < ICON_HEADER_SIZE || fseek(icon_library.file, 0, SEEK_SET) != 0 ||
      fread(icon_library.header, 1, ICON_HEADER_SIZE, icon_library.file) != ICON_HEADER_SIZE) {
    forget_library();
    errno = EBADMSG;  // shorter than its header
    return -1;
  }
  icon_library.width = int8_t(icon_library.header[11]);
  icon_library.height = int8_t(icon_library.header[12]);
  // The grid, the picker and the editor all work in 64 x 64 cells: a library
  // of another size is refused like a missing one.
  if (icon_library.width != ICON_SIZE || icon_library.height != ICON_SIZE) {
    forget_library();
    errno = EBADMSG;
    return -1;
  }
  icon_library.bytes_per_icon = uint16_t(((icon_library.width - 1) / 8 + 1) * icon_library.height * 4);
  long icons = (length - ICON_HEADER_SIZE) / icon_library.bytes_per_icon;
  icon_library.count = uint16_t(icons > 0xFFFF ? 0xFFFF : icons);

  icon_library.image = static_cast<IconImage*>(far_alloc(sizeof(IconImage)));
  if (icon_library.image == nullptr) {
    forget_library();
    errno = ENOMEM;
    return -1;
  }
  memset(icon_library.image, 0, sizeof(IconImage));
  icon_library.image->width_minus_1 = uint16_t(icon_library.width - 1);
  icon_library.image->height_minus_1 = uint16_t(icon_library.height - 1);
  return 0;
}

int close_icon_library() {
  forget_library();
  return 0;
}

int read_icon(uint16_t i) {
  if (icon_library.image == nullptr) return -1;
  if (i >= icon_library.count) {
    blank_image();
    return -1;
  }
  if (fseek(icon_library.file, icon_offset(i), SEEK_SET) != 0) return -1;
  return read_current();
}

int seek_icon(uint16_t i) {
  if (icon_library.file == nullptr) return -1;
  return fseek(icon_library.file, icon_offset(i), SEEK_SET) == 0 ? 0 : -1;
}

int read_next_icon() {
  if (icon_library.image == nullptr) return -1;
  long position = ftell(icon_library.file);
  if (position < ICON_HEADER_SIZE ||
      (position - ICON_HEADER_SIZE) / icon_library.bytes_per_icon >= icon_library.count) {
    blank_image();
    return -1;
  }
  return read_current();
}

int write_icon(uint16_t i) {
  if (icon_library.image == nullptr || i > icon_library.count) {
    errno = EINVAL;
    return -1;
  }
  // A 16-bit count holds at most 65535 icons: an append at 65535 would wrap
  // the count to 0, so that the next append overwrote icon 1, and in a larger
  // file, whose count is held at 65535, it would overwrite an icon past it.
  if (i == 0xFFFF) return -1;
  // The library is replaced whole with the icon in it, so that a kill or a
  // full disk leaves the library as it was, never an icon half written.
  if (dos_replace_file_part(library_name.c_str(), icon_offset(i), icon_library.image->pixels,
                            icon_library.bytes_per_icon) != 0)
    return -1;
  FILE* replaced = dos_fopen(library_name.c_str(), "r+b");
  if (replaced == nullptr) return -1;
  fclose(icon_library.file);
  icon_library.file = replaced;
  // Where a write of the icon in place would have left the position.
  return fseek(icon_library.file, icon_offset(uint16_t(i + 1)), SEEK_SET) == 0 ? 0 : -1;
}

void draw_icon(int x, int y, int edged) {
  if (icon_library.image == nullptr) return;
  putimage(x, y, icon_library.image, COPY_PUT);
  if (edged != 0)
    bevel_out(int16_t(x), int16_t(y), int16_t(x + icon_library.width - 1), int16_t(y + icon_library.height - 1));
}
