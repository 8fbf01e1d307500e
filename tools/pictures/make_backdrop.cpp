// make_backdrop: paints the package's background picture, a calm lake
// landscape at dusk, as a 512 x 254 PNG made from arithmetic alone (gradients
// and a fixed fractal noise), for png2back to reduce to the 16 colours.
//   make_backdrop OUT.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "formats/whf_file.h"

namespace {

struct Rgb {
  double r, g, b;
};

Rgb mix(const Rgb& a, const Rgb& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise on a line, fixed by its seed, summed over octaves: the ridges.
double hash(int i, int seed) {
  uint32_t h = uint32_t(i) * 374761393u + uint32_t(seed) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double noise(double x, int seed) {
  int i = int(std::floor(x));
  double f = x - i;
  return hash(i, seed) + (hash(i + 1, seed) - hash(i, seed)) * smooth(f);
}

double ridge(double x, int seed, double scale) {
  double sum = 0, amplitude = 1, total = 0;
  for (int octave = 0; octave < 5; octave++) {
    sum += noise(x / scale, seed + octave) * amplitude;
    total += amplitude;
    amplitude *= 0.5;
    scale *= 0.5;
  }
  return sum / total;
}

constexpr int HORIZON = 170;  // the far shore and the top of the lake
constexpr double SUN_X = 356, SUN_Y = 118, SUN_RADIUS = 16;

// Colours close to what two palette colours mix to, so that the dither stays
// calm: blue into light blue into light cyan, lavender hills, green meadows.
const Rgb SKY_TOP{0, 0, 150};
const Rgb SKY_MIDDLE{85, 85, 255};
const Rgb SKY_LOW{85, 230, 255};
const Rgb HORIZON_GLOW{255, 255, 200};
const Rgb SUN{255, 255, 255};
const Rgb FAR_HILLS{140, 85, 230};
const Rgb NEAR_HILLS{20, 20, 130};
const Rgb SNOW{255, 255, 255};
const Rgb MEADOW_LIGHT{85, 230, 85};
const Rgb MEADOW_DARK{0, 150, 0};

Rgb sky(double x, double y) {
  double t = y / HORIZON;
  Rgb colour = t < 0.5 ? mix(SKY_TOP, SKY_MIDDLE, t / 0.5) : mix(SKY_MIDDLE, SKY_LOW, (t - 0.5) / 0.5);
  colour = mix(colour, HORIZON_GLOW, smooth(std::clamp((t - 0.75) / 0.25, 0.0, 1.0)) * 0.8);
  double d = std::hypot(x - SUN_X, y - SUN_Y);
  colour = mix(colour, SUN, 0.6 * std::exp(-d / 30.0));  // the glow
  if (d < SUN_RADIUS) colour = SUN;
  return colour;
}

// The land above the lake: a far range with snow on its peaks and a nearer
// one, hazier the farther.
bool land(double x, double y, Rgb* colour) {
  // Ridged noise gives peaks rather than rolling hills.
  double peaks = 1 - std::fabs(2 * ridge(x + 40, 11, 130) - 1);
  double far_height = 12 + 70 * peaks * peaks;
  double far_top = HORIZON - far_height;
  double near_top = HORIZON - 2 - 24 * ridge(x + 900, 23, 90);
  if (y >= near_top) {
    *colour = mix(NEAR_HILLS, FAR_HILLS, 0.25 * (HORIZON - y) / 26.0);
    return true;
  }
  if (y >= far_top) {
    *colour = mix(FAR_HILLS, SKY_LOW, 0.3 * (y - far_top) / 80.0);
    // Snow on the high peaks, reaching lower on the steeper side.
    double snow_line = HORIZON - 58 + 6 * noise(x / 9.0, 3);
    if (y < snow_line) *colour = mix(SNOW, FAR_HILLS, (y - far_top) / 30.0);
    return true;
  }
  return false;
}

Rgb above_lake(double x, double y) {
  Rgb colour;
  return land(x, y, &colour) ? colour : sky(x, y);
}

// The lake mirrors what lies above its edge, darker and broken by ripples.
Rgb lake(double x, double y) {
  double depth = y - HORIZON;
  double ripple = 3 * std::sin(y * 1.3 + 4 * noise(x / 30.0, 5)) * (0.3 + depth / 30.0);
  Rgb mirrored = above_lake(x + ripple, HORIZON - depth * 1.4 - 1);
  return mix(mirrored, Rgb{0, 0, 170}, 0.3 + depth / 80.0);
}

Rgb meadow(double y, double top) { return mix(MEADOW_LIGHT, MEADOW_DARK, (y - top) / (BACK_HEIGHT - top)); }

Rgb scene(double x, double y) {
  double shore = 218 + 16 * (ridge(x + 300, 41, 160) - 0.5) - 10 * std::sin(x / 81.0);
  if (y >= shore) return meadow(y, shore - 20);
  if (y >= HORIZON) return lake(x, y);
  return above_lake(x, y);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_backdrop OUT.png\n");
    return 2;
  }
  Picture picture;
  picture.width = BACK_WIDTH;
  picture.height = BACK_HEIGHT;
  picture.pixels.resize(size_t(BACK_WIDTH) * BACK_HEIGHT);
  for (int y = 0; y < BACK_HEIGHT; y++)
    for (int x = 0; x < BACK_WIDTH; x++) {
      // Four samples a pixel smooth the outlines before the reduction.
      Rgb sum{0, 0, 0};
      for (int s = 0; s < 4; s++) {
        Rgb c = scene(x + 0.25 + 0.5 * (s & 1), y + 0.25 + 0.5 * (s >> 1));
        sum = {sum.r + c.r / 4, sum.g + c.g / 4, sum.b + c.b / 4};
      }
      picture.at(x, y) = Rgba{uint8_t(std::clamp(sum.r, 0.0, 255.0)), uint8_t(std::clamp(sum.g, 0.0, 255.0)),
                              uint8_t(std::clamp(sum.b, 0.0, 255.0)), 255};
    }
  std::string error;
  if (!write_png(argv[1], picture, &error)) {
    fprintf(stderr, "make_backdrop: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
