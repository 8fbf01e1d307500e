// Pictures for the package: PNG in and out (libpng), scaling, reduction to the
// 16 EGA/VGA colours and the planar image layout. No global state beyond the
// constant palette.
#include "formats/picture.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cerrno>
#include <cstring>

#include "platform/host_file.h"

// Carries a picture from PNG through libpng to RGBA pixels, then through resampling and colour
// reduction to four bit planes a row, and back from planes to RGBA. Each stage works on a whole
// picture and hands on a new one, so the stages can be chained: read, scale, reduce, pack. A
// colour's position in this table is its number: the reduction stores it, to_planar splits it into
// bits and to_rgba looks it up again, so the order of the rows must stay. Between calls only a
// list of colour mixes is kept, built at the first reduction.
const Rgba EGA_PALETTE[16] = {
    {0x00, 0x00, 0x00, 255},  // 0 black
    {0x00, 0x00, 0xAA, 255},  // 1 blue
    {0x00, 0xAA, 0x00, 255},  // 2 green
    {0x00, 0xAA, 0xAA, 255},  // 3 cyan
    {0xAA, 0x00, 0x00, 255},  // 4 red
    {0xAA, 0x00, 0xAA, 255},  // 5 magenta
    {0xAA, 0x55, 0x00, 255},  // 6 brown
    {0xAA, 0xAA, 0xAA, 255},  // 7 light grey
    {0x55, 0x55, 0x55, 255},  // 8 dark grey
    {0x55, 0x55, 0xFF, 255},  // 9 light blue
    {0x55, 0xFF, 0x55, 255},  // 10 light green
    {0x55, 0xFF, 0xFF, 255},  // 11 light cyan
    {0xFF, 0x55, 0x55, 255},  // 12 light red
    {0xFF, 0x55, 0xFF, 255},  // 13 light magenta
    {0xFF, 0xFF, 0x55, 255},  // 14 yellow
    {0xFF, 0xFF, 0xFF, 255},  // 15 white
};

namespace {

// The pixels of a PNG whose reading has begun, as RGBA; frees the image.
bool finish_png_read(png_image* image, Picture* picture, std::string* error) {
  // Asking for RGBA makes libpng convert every PNG to four bytes a pixel, the layout of Rgba, so
  // it can decode straight into the vector.
  image->format = PNG_FORMAT_RGBA;
  picture->width = int(image->width);
  picture->height = int(image->height);
  // The product is widened to size_t before multiplying. Both callers have limited the sides by
  // now, because this is where the memory is taken. A decode that fails later leaves picture
  // resized, so only a true result makes its contents usable.
  picture->pixels.assign(size_t(image->width) * image->height, Rgba{});
  // Row stride 0 means rows packed without gaps, top row first, as Picture::at expects.
  if (!png_image_finish_read(image, nullptr, picture->pixels.data(), 0, nullptr)) {
    *error = image->message;
    png_image_free(image);
    return false;
  }
  return true;
}

}  // namespace

bool read_png(const std::string& file, Picture* picture, std::string* error) {
  FILE* in = host_open_regular(file, PNG_MAX_FILE_BYTES);
  if (in == nullptr) {
    // errno is copied first, since building the message may change it.
    int failure = errno;
    *error = file + ": " +
             (failure == EINVAL  ? "not a regular file"
              : failure == EFBIG ? "over the " + std::to_string(PNG_MAX_FILE_BYTES >> 20) + " MB a picture may have"
                                 : std::string(strerror(failure)));
    return false;
  }
  png_image image;
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call.
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // This call takes in only the header, which gives the size to check. libpng does not close a
  // stream it was handed, so each way out from here closes it.
  if (!png_image_begin_read_from_stdio(&image, in)) {
    *error = file + ": " + image.message;
    fclose(in);
    return false;
  }
  // The size the header claims is refused before any memory is taken for it.
  if (image.width > png_uint_32(PNG_MAX_SIDE) || image.height > png_uint_32(PNG_MAX_SIDE)) {
    *error = file + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels, over the " +
             std::to_string(PNG_MAX_SIDE) + " x " + std::to_string(PNG_MAX_SIDE) + " a picture may have";
    png_image_free(&image);
    fclose(in);
    return false;
  }
  // finish_png_read gives libpng's bare message; it is collected here so that the file name can go
  // in front.
  std::string why;
  bool read = finish_png_read(&image, picture, &why);
  if (!read) *error = file + ": " + why;
  // The pixels are read from the stream during the finish, so it can be closed only now.
  fclose(in);
  return read;
}

// The same two steps as read_png, with the caller's limit on the sides and no file name in the
// messages. data must stay valid until the return, as the pixels are decoded from it in the second
// step.
bool read_png_bytes(const uint8_t* data, size_t size, int side_max, Picture* picture, std::string* error) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    *error = image.message;
    return false;
  }
  if (image.width == 0 || image.height == 0 || image.width > png_uint_32(side_max) ||
      image.height > png_uint_32(side_max)) {
    png_image_free(&image);
    *error = "a picture larger than " + std::to_string(side_max) + " pixels a side";
    return false;
  }
  return finish_png_read(&image, picture, error);
}

bool write_png(const std::string& file, const Picture& picture, std::string* error) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = PNG_FORMAT_RGBA;
  // pixels must hold width x height entries without gaps, as the stride of 0 tells libpng.
  if (!png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), 0, nullptr)) {
    *error = file + ": " + image.message;
    return false;
  }
  return true;
}

namespace {

// Premultiplied colour with alpha, for filtering.
struct Sum {
  // An opaque red pixel and a fully transparent one at weight 0.5 each give r = 127.5 and a = 0.5.
  // Dividing r by a restores full red 255, and only the alpha falls, to 128.
  double r = 0, g = 0, b = 0, a = 0;
  void add(const Rgba& p, double weight) {
    double alpha = p.a / 255.0 * weight;
    r += p.r * alpha;
    g += p.g * alpha;
    b += p.b * alpha;
    a += alpha;
  }
  Rgba result(double total_weight) const {
    // With no opacity gathered there is no colour to recover, and dividing by a would fail.
    if (a <= 0) return Rgba{0, 0, 0, 0};
    auto channel = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    return Rgba{channel(r / a), channel(g / a), channel(b / a), channel(a / total_weight * 255.0)};
  }
};

// Whole coordinates are pixel centres. Outside the picture the edge pixel repeats: x = -0.25 gives
// x0 = 0 and fx = 0, so pixel 0 alone counts. The source needs at least one pixel, or the clamp
// ranges are invalid.
Rgba bilinear(const Picture& source, double x, double y) {
  int x0 = std::clamp(int(std::floor(x)), 0, source.width - 1),
      y0 = std::clamp(int(std::floor(y)), 0, source.height - 1);
  int x1 = std::min(x0 + 1, source.width - 1), y1 = std::min(y0 + 1, source.height - 1);
  double fx = std::clamp(x - x0, 0.0, 1.0), fy = std::clamp(y - y0, 0.0, 1.0);
  Sum sum;
  sum.add(source.at(x0, y0), (1 - fx) * (1 - fy));
  sum.add(source.at(x1, y0), fx * (1 - fy));
  sum.add(source.at(x0, y1), (1 - fx) * fy);
  sum.add(source.at(x1, y1), fx * fy);
  return sum.result(1.0);
}

// Weights each source pixel by how much of it the rectangle covers: from x0 = 1.5 to x1 = 3, pixel
// 1 counts half and pixel 2 whole. The limits at width and height keep a last edge that rounds
// slightly too high inside the source.
Rgba area_average(const Picture& source, double x0, double y0, double x1, double y1) {
  Sum sum;
  double total = 0;
  for (int y = int(y0); y < std::min(int(std::ceil(y1)), source.height); y++) {
    double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
    for (int x = int(x0); x < std::min(int(std::ceil(x1)), source.width); x++) {
      double w = wy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
      if (w <= 0) continue;
      sum.add(source.at(x, y), w);
      total += w;
    }
  }
  return sum.result(total > 0 ? total : 1.0);
}

// sRGB <-> linear light: dithered colours mix on the screen in linear light.
double to_linear(double v) { return std::pow(v / 255.0, 2.2); }
double to_gamma(double v) { return 255.0 * std::pow(v, 1 / 2.2); }

struct Colour {
  double r, g, b;
};

// Perceived difference: channel differences weighted as the eye weighs them,
// plus the difference in brightness.
double difference(const Colour& a, const Colour& b) {
  // The weights add up to 1000, so brightness runs from 0 to 1.
  double luma_a = (a.r * 299 + a.g * 587 + a.b * 114) / (255.0 * 1000);
  double luma_b = (b.r * 299 + b.g * 587 + b.b * 114) / (255.0 * 1000);
  double dr = (a.r - b.r) / 255, dg = (a.g - b.g) / 255, db = (a.b - b.b) / 255, dl = luma_a - luma_b;
  // Black against white gives 0.75 + 1 = 1.75, the largest result, so the searches below can start
  // from 1e9.
  return (dr * dr * 0.299 + dg * dg * 0.587 + db * db * 0.114) * 0.75 + dl * dl;
}

Colour colour_of(const Rgba& p) { return Colour{double(p.r), double(p.g), double(p.b)}; }

// Must equal the number of cells in the map below. Its thresholds are 0-63, each once, so "cell <
// level" holds for exactly level cells: none at 0, all at 64.
constexpr int PATTERN_LEVELS = 64;
// The 8 x 8 ordered-dither threshold map.
constexpr uint8_t BAYER8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},     // row 0
    {48, 16, 56, 24, 50, 18, 58, 26},  // row 1
    {12, 44, 4, 36, 14, 46, 6, 38},    // row 2
    {60, 28, 52, 20, 62, 30, 54, 22},  // row 3
    {3, 35, 11, 43, 1, 33, 9, 41},     // row 4
    {51, 19, 59, 27, 49, 17, 57, 25},  // row 5
    {15, 47, 7, 39, 13, 45, 5, 37},    // row 6
    {63, 31, 55, 23, 61, 29, 53, 21},  // row 7
};

// A mix of palette colours first and second, second on `level` of 64 pattern
// cells, as it looks from a distance, with a penalty for mixing colours far
// apart (which looks grainy).
struct Mix {
  uint8_t first, second, level;
  Colour look;
  double penalty;
};

// Lists each pair once, since swapping the two colours gives the same looks: 120 pairs of 65
// levels and 16 plain colours make 7816 mixes.
std::vector<Mix> all_mixes() {
  std::vector<Mix> mixes;
  for (int i = 0; i < 16; i++)
    for (int j = i; j < 16; j++) {
      Colour a = colour_of(EGA_PALETTE[i]), b = colour_of(EGA_PALETTE[j]);
      double spread = difference(a, b);
      for (int level = 0; level <= (i == j ? 0 : PATTERN_LEVELS); level++) {
        double t = double(level) / PATTERN_LEVELS;
        // Equal parts of black and white look like 186, not 127.5, because the halves are averaged
        // as light.
        Colour look{to_gamma(to_linear(a.r) * (1 - t) + to_linear(b.r) * t),
                    to_gamma(to_linear(a.g) * (1 - t) + to_linear(b.g) * t),
                    to_gamma(to_linear(a.b) * (1 - t) + to_linear(b.b) * t)};
        // The factor runs from 0.5 for an even mix to 1 at either end, so black and white mixed
        // evenly cost 1.75 * 0.05 * 0.5 = 0.04375. A plain colour, paired with itself, has no
        // spread and costs nothing.
        double penalty = spread * 0.05 * (std::fabs(t - 0.5) + 0.5);
        mixes.push_back(Mix{uint8_t(i), uint8_t(j), uint8_t(level), look, penalty});
      }
    }
  return mixes;
}

uint8_t nearest_colour(const Colour& c) {
  int best = 0;
  double best_error = 1e9;
  for (int i = 0; i < 16; i++) {
    double e = difference(c, colour_of(EGA_PALETTE[i]));
    // The strict comparison leaves a tie with the lower colour number.
    if (e < best_error) best_error = e, best = i;
  }
  return uint8_t(best);
}

}  // namespace

Picture scale_picture(const Picture& source, int width, int height) {
  Picture out;
  out.width = width;
  out.height = height;
  out.pixels.resize(size_t(width) * height);
  double sx = double(source.width) / width, sy = double(source.height) / height;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      // One shrinking side is enough to choose averaging. For growing, the half-pixel shifts line
      // up the centres: at double width, output pixels 0 and 1 sample the source at -0.25 and
      // 0.25.
      if (sx > 1 || sy > 1)
        out.at(x, y) = area_average(source, x * sx, y * sy, (x + 1) * sx, (y + 1) * sy);
      else
        out.at(x, y) = bilinear(source, (x + 0.5) * sx - 0.5, (y + 0.5) * sy - 0.5);
    }
  return out;
}

IndexedPicture reduce_to_palette(const Picture& picture, Dither dither, uint8_t transparent) {
  static const std::vector<Mix> mixes = all_mixes();
  IndexedPicture out;
  out.width = picture.width;
  out.height = picture.height;
  out.colours.resize(picture.pixels.size());
  // Colours seen before, by their top 6 bits a channel: index into mixes + 1.
  std::vector<uint32_t> known(1 << 18, 0);
  // transparent indexes the palette, so it must be 0-15.
  const Rgba under = EGA_PALETTE[transparent];

  for (int y = 0; y < picture.height; y++)
    for (int x = 0; x < picture.width; x++) {
      const Rgba& p = picture.at(x, y);
      if (p.a < 128) {
        out.colours[size_t(y) * out.width + x] = transparent;
        continue;
      }
      double alpha = p.a / 255.0;
      // White at alpha 128 over light grey 170 becomes 128 + 84.67 = 212.67.
      Colour c{p.r * alpha + under.r * (1 - alpha), p.g * alpha + under.g * (1 - alpha),
               p.b * alpha + under.b * (1 - alpha)};
      uint8_t colour;
      if (dither == Dither::nearest) {
        colour = nearest_colour(c);
      } else {
        // Searching all mixes for each pixel would be slow, so colours with the same key share one
        // answer. 212 and 215 both shift down to 53, and the first of them met decides the mix for
        // both.
        uint32_t key = uint32_t(c.r) >> 2 << 12 | uint32_t(c.g) >> 2 << 6 | uint32_t(c.b) >> 2;
        if (known[key] == 0) {
          size_t best = 0;
          double best_error = 1e9;
          for (size_t m = 0; m < mixes.size(); m++) {
            double e = difference(c, mixes[m].look) + mixes[m].penalty;
            if (e < best_error) best_error = e, best = m;
          }
          known[key] = uint32_t(best + 1);
        }
        const Mix& mix = mixes[known[key] - 1];
        // The cell depends on the position in the picture, so neighbouring areas of one mix join
        // without a seam. At level 32 row 0 alternates between second and first.
        colour = BAYER8[y & 7][x & 7] < mix.level ? mix.second : mix.first;
      }
      out.colours[size_t(y) * out.width + x] = colour;
    }
  return out;
}

std::vector<uint8_t> to_planar(const IndexedPicture& picture) {
  const int row_bytes = (picture.width + 7) / 8;
  std::vector<uint8_t> data(size_t(row_bytes) * 4 * picture.height, 0);
  for (int y = 0; y < picture.height; y++)
    for (int plane = 3; plane >= 0; plane--) {
      // With 2 bytes a row, plane 2 of pixel row 1 starts at (4 + 1) * 2 = 10.
      uint8_t* row = data.data() + (size_t(y) * 4 + (3 - plane)) * row_bytes;
      // Pixel 10 goes to byte 1 under mask 0x20. Padding bits after the last pixel stay 0.
      for (int x = 0; x < picture.width; x++)
        if (picture.at(x, y) >> plane & 1) row[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
  return data;
}

// Undoes to_planar. No length is passed, so data must hold (width + 7) / 8 * 4 * height bytes.
IndexedPicture from_planar(const uint8_t* data, int width, int height) {
  const int row_bytes = (width + 7) / 8;
  IndexedPicture out;
  out.width = width;
  out.height = height;
  // The planes are ORed in one at a time, so the pixels must start at 0; colour 6 is built from
  // planes 2 and 1.
  out.colours.assign(size_t(width) * height, 0);
  for (int y = 0; y < height; y++)
    for (int plane = 3; plane >= 0; plane--) {
      const uint8_t* row = data + (size_t(y) * 4 + (3 - plane)) * row_bytes;
      for (int x = 0; x < width; x++)
        if (row[x / 8] & (0x80 >> (x % 8))) out.colours[size_t(y) * width + x] |= uint8_t(1 << plane);
    }
  return out;
}

Picture to_rgba(const IndexedPicture& picture) {
  Picture out;
  out.width = picture.width;
  out.height = picture.height;
  out.pixels.resize(picture.colours.size());
  // The mask keeps the index inside the table. Every pixel comes out opaque, so transparency lost
  // in the reduction does not return.
  for (size_t i = 0; i < picture.colours.size(); i++) out.pixels[i] = EGA_PALETTE[picture.colours[i] & 15];
  return out;
}
