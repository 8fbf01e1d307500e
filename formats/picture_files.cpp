// Reading BMP and ICO pictures (and PNG through libpng) for icons made from
// pictures beside a program. Every size and offset a file gives is checked
// against its length: the files come from anywhere. No global state.
#include "formats/picture_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "formats/icon_records.h"
#include "platform/host_file.h"

namespace {

constexpr int PICTURE_SIDE_MAX = 4096;  // a larger side is no picture beside a game
constexpr size_t FILE_MAX_BYTES = 64u << 20;

// Reads little-endian and checks nothing: the caller must know that at + 1, or at + 3 for u32,
// lies inside b.
uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at] | b[at + 1] << 8); }
// The halves are already uint32_t, so a high half of 0x8000 or more shifts without touching a sign
// bit.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

// A device-independent bitmap at offset start of bytes: its header, palette
// and rows (pixels at pixel_offset from start, or right after the palette
// when 0). In an icon the height counts the mask too, which follows the
// colour rows and makes its set bits transparent.
bool decode_dib(const std::vector<uint8_t>& bytes, size_t start, size_t pixel_offset, bool icon, Picture* picture,
                std::string* error) {
  // The fields read below end at start + 36, so these 40 bytes cover them all.
  if (bytes.size() < start + 40 || u32(bytes, start) < 40) {
    *error = "not a bitmap this reads";
    return false;
  }
  // The file's own header size is used, since longer headers than 40 bytes exist and push the
  // palette back.
  size_t header = u32(bytes, start);
  // Widened first: the height's sign says the row order, and -2^31 has no negation in 32 bits.
  int64_t width = int32_t(u32(bytes, start + 4)), height = int32_t(u32(bytes, start + 8));
  uint32_t bits = u16(bytes, start + 14), compression = u32(bytes, start + 16), colours = u32(bytes, start + 32);
  bool top_down = height < 0;
  if (top_down) height = -height;
  if (icon) height /= 2;
  bool masks_ok = compression == 0 || (compression == 3 && (bits == 32 || bits == 16));
  if (width <= 0 || height <= 0 || width > PICTURE_SIDE_MAX || height > PICTURE_SIDE_MAX || !masks_ok ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
    *error = "a bitmap of a size, depth or compression this does not read";
    return false;
  }
  // With a 40-byte header, compression 3 puts three 4-byte colour masks between header and
  // palette; longer headers hold them inside.
  size_t palette_start = start + header + (compression == 3 && header == 40 ? 12 : 0);
  // A colour count of 0, or one above what the depth can index, means the full palette: at 4 bits,
  // 0 and 300 both give 16, while 10 stays 10.
  size_t palette_size = bits <= 8 ? (colours != 0 && colours <= (1u << bits) ? colours : 1u << bits) : 0;
  size_t rows = pixel_offset != 0 ? start + pixel_offset : palette_start + palette_size * 4;
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  size_t row_bytes = (size_t(width) * bits + 31) / 32 * 4;
  size_t mask_row_bytes = (size_t(width) + 31) / 32 * 4;
  // The end of the colour rows, which is also where an icon's mask begins.
  size_t mask = rows + row_bytes * height;
  // Both ends are checked because a BMP's pixel offset need not lie behind its palette. The pixel
  // loop relies on this and checks no read of its own.
  if (palette_start + palette_size * 4 > bytes.size() || mask > bytes.size()) {
    *error = "a bitmap shorter than its header says";
    return false;
  }
  // A 32-bit icon carries its own alpha, so its mask is not consulted. A mask that is cut short is
  // ignored and the icon stays opaque, rather than being refused.
  bool has_mask = icon && bits < 32 && mask + mask_row_bytes * height <= bytes.size();
  picture->width = int(width);
  picture->height = int(height);
  picture->pixels.assign(size_t(width) * height, Rgba{0, 0, 0, 255});
  for (int y = 0; y < height; ++y) {
    // Rows normally run from the bottom up: at height 32, y = 0 is read from stored row 31.
    size_t row = rows + row_bytes * size_t(top_down ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      Rgba& pixel = picture->at(x, y);
      if (bits <= 8) {
        size_t bit = size_t(x) * bits;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12: byte 1,
        // shift 8 - 4 - 4 = 0, so its low half.
        unsigned index = (bytes[row + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // A palette may be shorter than the depth allows; a larger index would read past the range
        // checked above.
        if (index >= palette_size) index = 0;
        size_t entry = palette_start + index * 4;
        // Palette entries are stored blue, green, red and a fourth byte that is not used.
        pixel = Rgba{bytes[entry + 2], bytes[entry + 1], bytes[entry], 255};
      } else {
        size_t at = row + size_t(x) * (bits / 8);
        pixel = Rgba{bytes[at + 2], bytes[at + 1], bytes[at], uint8_t(bits == 32 ? bytes[at + 3] : 255)};
      }
      if (has_mask) {
        size_t mask_row = mask + mask_row_bytes * size_t(top_down ? y : height - 1 - y);
        if ((bytes[mask_row + x / 8] >> (7 - x % 8)) & 1) pixel.a = 0;
      }
    }
  }
  // A 32-bit bitmap that is not an icon usually leaves its alpha at 0: opaque then.
  if (bits == 32 && std::all_of(picture->pixels.begin(), picture->pixels.end(), [](Rgba p) { return p.a == 0; }))
    for (Rgba& p : picture->pixels) p.a = 255;
  return true;
}

bool is_png(const uint8_t* data, size_t size) { return size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0; }

}  // namespace

bool decode_bmp(const std::vector<uint8_t>& bytes, Picture* picture, std::string* error) {
  if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') {
    *error = "not a BMP";
    return false;
  }
  size_t offset = u32(bytes, 10);
  // 54 is the 14-byte file header plus the smallest bitmap header. It also keeps offset - 14 from
  // wrapping or being 0, which decode_dib takes as "right after the palette".
  if (offset < 54 || offset > bytes.size()) {
    *error = "a BMP whose pixels lie outside it";
    return false;
  }
  return decode_dib(bytes, 14, offset - 14, false, picture, error);
}

bool decode_ico(const std::vector<uint8_t>& bytes, Picture* picture, std::string* error) {
  if (bytes.size() < 6 || u16(bytes, 0) != 0 || u16(bytes, 2) != 1) {
    *error = "not an ICO";
    return false;
  }
  size_t count = u16(bytes, 4);
  bool any = false;
  long best_area = -1;
  // The count is only the file's claim, so the loop also stops where the next 16-byte entry would
  // not fit.
  for (size_t i = 0; i < count && 6 + i * 16 + 16 <= bytes.size(); ++i) {
    size_t entry = 6 + i * 16;
    size_t size = u32(bytes, entry + 8), offset = u32(bytes, entry + 12);
    // The offset is tested first so that the subtraction cannot wrap. A bad entry is skipped and
    // the others still get their chance.
    if (offset >= bytes.size() || size > bytes.size() - offset) continue;
    Picture candidate;
    std::string ignored;
    // A bitmap is handed over as a copy of its entry's bytes alone, so decode_dib's length checks
    // stop at the end of the entry and not of the file.
    bool read =
        is_png(bytes.data() + offset, size)
            ? read_png_bytes(bytes.data() + offset, size, PICTURE_SIDE_MAX, &candidate, &ignored)
            : decode_dib(std::vector<uint8_t>(bytes.begin() + long(offset), bytes.begin() + long(offset + size)), 0, 0,
                         true, &candidate, &ignored);
    // The area comes from the decoded picture, not from the sizes the directory states.
    long area = long(candidate.width) * candidate.height;
    // Only a strictly larger picture replaces the best, so of two equal ones the first listed
    // stays.
    if (read && area > best_area) {
      *picture = std::move(candidate);
      best_area = area;
      any = true;
    }
  }
  if (!any) *error = "an ICO without a picture this reads";
  return any;
}

bool read_picture_file(const std::string& file, Picture* picture, std::string* error) {
  std::vector<uint8_t> bytes;
  // EINVAL is how host_read_file reports something other than a regular file.
  if (host_read_file(file, &bytes, long(FILE_MAX_BYTES)) != 0) {
    *error = file + ": " + (errno == EINVAL ? "not a regular file" : std::string(std::strerror(errno)));
    return false;
  }
  std::string why;
  bool read = false;
  if (is_png(bytes.data(), bytes.size()))
    read = read_png_bytes(bytes.data(), bytes.size(), PICTURE_SIDE_MAX, picture, &why);
  else if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
    read = decode_bmp(bytes, picture, &why);
  else if (bytes.size() >= 4 && u16(bytes, 0) == 0 && u16(bytes, 2) == 1)
    read = decode_ico(bytes, picture, &why);
  else
    why = "not a PNG, BMP or ICO picture";
  if (!read) *error = file + ": " + why;
  return read;
}

Picture fit_picture(const Picture& source, int width, int height) {
  if (source.width == width && source.height == height) return source;
  // The larger ratio makes both sides cover the target: 200 x 100 into 64 x 64 gives max(0.32,
  // 0.64), so 128 x 64, of which 32 columns are cut on each side. The source's sides must not be
  // 0.
  double scale = std::max(double(width) / source.width, double(height) / source.height);
  // Rounding must not leave a side below the target, or the copy below would read outside the
  // scaled picture.
  int scaled_width = std::max(width, int(source.width * scale + 0.5));
  int scaled_height = std::max(height, int(source.height * scale + 0.5));
  Picture scaled = scale_picture(source, scaled_width, scaled_height);
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(size_t(width) * height);
  // An odd surplus loses its extra column on the right and its extra row at the bottom.
  int left = (scaled_width - width) / 2, top = (scaled_height - height) / 2;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) picture.at(x, y) = scaled.at(left + x, top + y);
  return picture;
}

bool picture_file_to_icon(const std::string& file, Dither dither, IndexedPicture* icon, std::string* error) {
  Picture picture;
  if (!read_picture_file(file, &picture, error)) return false;
  *icon = reduce_to_palette(fit_picture(picture, ICON_SIZE, ICON_SIZE), dither);
  return true;
}
