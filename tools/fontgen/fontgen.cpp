// Build-time font generator: reads GNU Unifont (unifont.hex, plain or gzipped)
// and writes the compiled-in tables english_font (ASCII 0x20-0x7F, 8 x 16)
// and hangul_font (the 8/4/4-set component glyphs), deriving every component
// glyph from Unifont's precomposed syllables so that composing a syllable by
// the syllable set rules reproduces Unifont's glyph as closely as it can:
// pixels are first given to the component that draws them, then every pixel
// of every component glyph is chosen for the fewest errors, then whole shapes
// are swapped in where that keeps components from running into each other.
// Usage: fontgen UNIFONT_HEX OUTPUT_CPP FIGURES_TXT (the figures: exact
// syllables, largest and total pixel difference, for the regression test).
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "hangul/syllable_sets.h"
#include "tools/fontgen/unifont_hex.h"

namespace {

using namespace syllable_sets;

constexpr int SYLLABLES = 11172;
constexpr int LEADS = 19, VOWELS = 21, TAILS = 28;  // Unicode's L, V, T counts

// ---- who owns which pixel ----
// Composing is an OR, so on its own the optimisation below would happily let
// a vowel glyph carry strokes of the initials beside it, or mix two positions
// of a consonant, as long as the sum of errors drops: syllables would turn
// into ghosts of two drawings. So every pixel of every Unifont syllable is
// first given to the component that draws it, and a component glyph may only
// use pixels that its component draws in a good share of its syllables.
//  - final pixels: those not drawn in most syllables of the same initial and
//    vowel with other finals;
//  - vowel pixels: those drawn in most syllables of the same vowel whatever
//    the initial (after ㄱ and ㅋ, whose vowels are drawn apart, those that
//    ㄱ and ㅋ share minus the consonant's own shape);
//  - initial pixels: the rest.

using PixelCount = std::array<uint16_t, 256>;
constexpr int FINAL_TOP = 10;  // Unifont's finals start in this row

void add_pixels(PixelCount* count, const Glyph16& g) {
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col)
      if (g[row] & (0x8000 >> col)) ++(*count)[row * 16 + col];
}

Glyph16 pixels_at_least(const PixelCount& count, int n) {
  Glyph16 g{};
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col)
      if (count[row * 16 + col] >= n) g[row] = uint16_t(g[row] | (0x8000 >> col));
  return g;
}

Glyph16 glyph_and(const Glyph16& a, const Glyph16& b) {
  Glyph16 g{};
  for (int row = 0; row < 16; ++row) g[row] = uint16_t(a[row] & b[row]);
  return g;
}

Glyph16 glyph_and_not(const Glyph16& a, const Glyph16& b) {
  Glyph16 g{};
  for (int row = 0; row < 16; ++row) g[row] = uint16_t(a[row] & ~b[row]);
  return g;
}

int syllable_number(int i, int m, int f) { return (i - 1) * VOWELS * TAILS + (m - 1) * TAILS + f; }
bool after_k(int i) { return i == 1 || i == 16; }  // ㄱ ㅋ

bool pixel(const Glyph16& g, int row, int col) {
  return row >= 0 && row < 16 && col >= 0 && col < 16 && (g[row] & (0x8000 >> col));
}

// The glyph grown by one pixel in every direction.
Glyph16 grown(const Glyph16& g) {
  Glyph16 out{};
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col)
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
          if (pixel(g, row + dr, col + dc)) out[row] = uint16_t(out[row] | (0x8000 >> col));
  return out;
}

// The strokes of g (its 8-connected parts) of which at least half lie in near.
Glyph16 strokes_mostly_in(const Glyph16& g, const Glyph16& near) {
  Glyph16 out{}, seen{};
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) {
      if (!pixel(g, row, col) || pixel(seen, row, col)) continue;
      Glyph16 part{};
      std::vector<std::pair<int, int>> stack = {{row, col}};
      seen[row] = uint16_t(seen[row] | (0x8000 >> col));
      int inside = 0, total = 0;
      while (!stack.empty()) {
        auto [r, c] = stack.back();
        stack.pop_back();
        part[r] = uint16_t(part[r] | (0x8000 >> c));
        ++total;
        inside += pixel(near, r, c);
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc)
            if (pixel(g, r + dr, c + dc) && !pixel(seen, r + dr, c + dc)) {
              seen[r + dr] = uint16_t(seen[r + dr] | (0x8000 >> (c + dc)));
              stack.push_back({r + dr, c + dc});
            }
      }
      if (inside * 2 >= total)
        for (int k = 0; k < 16; ++k) out[k] = uint16_t(out[k] | part[k]);
    }
  return out;
}

struct Ownership {
  std::vector<std::array<Glyph16, 3>> pixels;  // per syllable: initial, vowel, final pixels
};

Ownership attribute(const std::vector<Glyph16>& syllables) {
  Ownership own;
  own.pixels.resize(SYLLABLES);
  // Initial and vowel of each syllable, its final taken away: the rows from
  // FINAL_TOP down are the final's; above them, what most syllables of that
  // initial and vowel share with other finals is the initial's or the vowel's,
  // and the rest too, unless it lies in the row just above the finals.
  std::vector<Glyph16> upper(SYLLABLES);
  for (int i = 1; i <= LEADS; ++i)
    for (int m = 1; m <= VOWELS; ++m) {
      upper[syllable_number(i, m, 0)] = syllables[syllable_number(i, m, 0)];
      PixelCount count{};
      for (int f = 1; f < TAILS; ++f) add_pixels(&count, syllables[syllable_number(i, m, f)]);
      Glyph16 shared = pixels_at_least(count, (TAILS - 1) * 2 / 3);
      for (int f = 1; f < TAILS; ++f) {
        const Glyph16& g = syllables[syllable_number(i, m, f)];
        Glyph16 up = g;
        for (int row = FINAL_TOP - 1; row < 16; ++row) up[row] = uint16_t(row < FINAL_TOP ? g[row] & shared[row] : 0);
        // A vertical stroke that runs on down into the finals' rows (a vowel
        // drawn longer above a small final) stays with the vowel.
        for (int row = FINAL_TOP - 1; row < 16; ++row) up[row] = uint16_t(up[row] | (g[row] & up[row - 1]));
        upper[syllable_number(i, m, f)] = up;
      }
    }
  // The vowels after the initials other than ㄱ and ㅋ: what most of those
  // syllables share, for each vowel without and with a final.
  std::vector<Glyph16> vowel_other(22 * 2);
  for (int m = 1; m <= VOWELS; ++m)
    for (int hf = 0; hf < 2; ++hf) {
      PixelCount count{};
      int n = 0;
      for (int i = 1; i <= LEADS; ++i)
        for (int f = hf; f < (hf ? TAILS : 1); ++f)
          if (!after_k(i)) add_pixels(&count, upper[syllable_number(i, m, f)]), ++n;
      vowel_other[m * 2 + hf] = pixels_at_least(count, (n * 4 + 4) / 5);
    }
  for (int i = 1; i <= LEADS; ++i)
    for (int m = 1; m <= VOWELS; ++m)
      for (int f = 0; f < TAILS; ++f) {
        int n = syllable_number(i, m, f), hf = f != 0;
        const Glyph16& up = upper[n];
        // After ㄱ and ㅋ the vowel is drawn a little apart: its strokes are
        // those that lie mostly on or next to the vowel after other initials.
        Glyph16 vowel =
            after_k(i) ? strokes_mostly_in(up, grown(vowel_other[m * 2 + hf])) : glyph_and(up, vowel_other[m * 2 + hf]);
        own.pixels[n] = {glyph_and_not(up, vowel), vowel, glyph_and_not(syllables[n], up)};
      }
  return own;
}

// ---- the optimisation ----
// Every pixel position is an independent problem, because composing is a
// per-pixel OR and the error is a per-pixel count: for one position, choose
// that pixel of every component glyph so that the number of syllables whose
// composed pixel differs from Unifont's is smallest.

constexpr int VARS_INITIAL = INITIAL_SETS * INITIAL_GLYPHS;
constexpr int VARS_MEDIAL = MEDIAL_SETS * MEDIAL_GLYPHS;
constexpr int VARS_FINAL = FINAL_SETS * FINAL_GLYPHS;
constexpr int VARS = VARS_INITIAL + VARS_MEDIAL + VARS_FINAL;

int initial_var(int set, int index) { return set * INITIAL_GLYPHS + index; }
int medial_var(int set, int index) { return VARS_INITIAL + set * MEDIAL_GLYPHS + index; }
int final_var(int set, int index) { return VARS_INITIAL + VARS_MEDIAL + set * FINAL_GLYPHS + index; }

struct Layout {
  std::vector<std::array<int, 3>> syllable_vars;  // per syllable: its component variables (-1 none)
  std::vector<std::vector<int>> var_syllables;    // per variable: the syllables it appears in
};

Layout make_layout() {
  Layout lay;
  lay.syllable_vars.resize(SYLLABLES);
  lay.var_syllables.resize(VARS);
  for (int s = 0; s < SYLLABLES; ++s) {
    int i = s / (VOWELS * TAILS) + 1, m = (s / TAILS) % VOWELS + 1, f = s % TAILS;
    bool has_final = f != 0;
    std::array<int, 3> v = {initial_var(initial_set(m, has_final), i), medial_var(medial_set(i, has_final), m),
                            has_final ? final_var(final_set(m), f) : -1};
    lay.syllable_vars[s] = v;
    for (int c : v)
      if (c >= 0) lay.var_syllables[c].push_back(s);
  }
  return lay;
}

struct PixelState {
  std::vector<uint8_t> on;     // per variable
  std::vector<uint8_t> count;  // per syllable: how many of its components are on
  int error = 0;
};

// The change of error if variable v were flipped.
int flip_delta(const Layout& lay, const std::vector<uint8_t>& target, const PixelState& st, int v) {
  int delta = 0;
  bool turning_on = !st.on[v];
  for (int s : lay.var_syllables[v]) {
    int others = st.count[s] - (turning_on ? 0 : 1);
    if (others != 0) continue;
    bool wanted = target[s];
    delta += (turning_on == wanted) ? -1 : 1;
  }
  return delta;
}

void flip(const Layout& lay, PixelState* st, int v, int delta) {
  bool turning_on = !st->on[v];
  st->on[v] = turning_on;
  for (int s : lay.var_syllables[v]) st->count[s] = uint8_t(st->count[s] + (turning_on ? 1 : -1));
  st->error += delta;
}

PixelState start_state(const Layout& lay, const std::vector<uint8_t>& target, const std::vector<uint8_t>& allowed) {
  PixelState st;
  st.on.assign(VARS, 0);
  st.count.assign(SYLLABLES, 0);
  for (int s = 0; s < SYLLABLES; ++s) st.error += target[s];
  // A component pixel that is set in every syllable it appears in is surely set.
  for (int v = 0; v < VARS; ++v) {
    if (!allowed[v]) continue;
    bool all = true;
    for (int s : lay.var_syllables[v]) all = all && target[s];
    if (all) flip(lay, &st, v, flip_delta(lay, target, st, v));
  }
  return st;
}

// Flips single pixels while that lowers the error.
void descend(const Layout& lay, const std::vector<uint8_t>& target, const std::vector<uint8_t>& allowed,
             PixelState* st) {
  bool improved = true;
  while (improved) {
    improved = false;
    for (int v = 0; v < VARS; ++v) {
      if (!allowed[v]) continue;
      int d = flip_delta(lay, target, *st, v);
      if (d < 0) {
        flip(lay, st, v, d);
        improved = true;
      }
    }
  }
}

// Simulated annealing from the descended state, keeping the best state seen;
// fixed seed so that every build writes the same tables.
PixelState anneal(const Layout& lay, const std::vector<uint8_t>& target, const std::vector<uint8_t>& allowed,
                  PixelState st, std::mt19937* rng) {
  PixelState best = st;
  if (st.error == 0) return best;
  constexpr int STEPS = 60000;
  std::uniform_int_distribution<int> pick(0, VARS - 1);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int step = 0; step < STEPS; ++step) {
    double temperature = 2.0 * (1.0 - double(step) / STEPS) + 0.05;
    int v = pick(*rng);
    if (!allowed[v]) continue;
    int d = flip_delta(lay, target, st, v);
    if (d <= 0 || unit(*rng) < std::exp(-d / temperature)) {
      flip(lay, &st, v, d);
      if (st.error < best.error) best = st;
    }
  }
  descend(lay, target, allowed, &best);
  return best;
}

struct Tables {
  std::vector<Glyph16> glyphs;  // per variable, the component glyph
};

// The pixels each component glyph may use: those its component draws in at
// least a quarter of the syllables that glyph serves.
std::vector<Glyph16> allowed_pixels(const Layout& lay, const Ownership& own) {
  std::vector<Glyph16> allowed(VARS, Glyph16{});
  std::vector<PixelCount> count(VARS, PixelCount{});
  for (int s = 0; s < SYLLABLES; ++s)
    for (int k = 0; k < 3; ++k)
      if (lay.syllable_vars[s][k] >= 0) add_pixels(&count[lay.syllable_vars[s][k]], own.pixels[s][k]);
  for (int v = 0; v < VARS; ++v) {
    int n = int(lay.var_syllables[v].size());
    if (n > 0) allowed[v] = pixels_at_least(count[v], (n + 3) / 4);
  }
  return allowed;
}

Tables optimise(const Layout& lay, const std::vector<Glyph16>& syllables, const std::vector<Glyph16>& allowed_glyph) {
  Tables t;
  t.glyphs.assign(VARS, Glyph16{});
  std::mt19937 rng(20240601u);
  std::vector<uint8_t> target(SYLLABLES), allowed(VARS);
  for (int row = 0; row < 16; ++row) {
    for (int col = 0; col < 16; ++col) {
      uint16_t bit = uint16_t(0x8000 >> col);
      for (int s = 0; s < SYLLABLES; ++s) target[s] = (syllables[s][row] & bit) != 0;
      for (int v = 0; v < VARS; ++v) allowed[v] = (allowed_glyph[v][row] & bit) != 0;
      PixelState st = start_state(lay, target, allowed);
      descend(lay, target, allowed, &st);
      st = anneal(lay, target, allowed, st, &rng);
      for (int v = 0; v < VARS; ++v)
        if (st.on[v]) t.glyphs[v][row] = uint16_t(t.glyphs[v][row] | bit);
    }
  }
  return t;
}

int popcount16(uint16_t v) { return __builtin_popcount(v); }

int glyph_difference(const Glyph16& a, const Glyph16& b) {
  int d = 0;
  for (int row = 0; row < 16; ++row) d += popcount16(uint16_t(a[row] ^ b[row]));
  return d;
}

// ---- keeping the components apart ----
// The fewest errors are not all a reader asks for: where two contexts share a
// set but Unifont places a consonant differently in them, the best guess
// pixel by pixel lets a consonant touch its vowel in one of them, and the
// syllable turns into a blot. So each component glyph is then chosen among
// whole shapes that Unifont draws for it (and the guess so far), by the
// errors plus a price for every pixel at which two components touch where
// Unifont's own drawing keeps them apart.

constexpr int TOUCH_PRICE = 2;
// And a price for every syllable that is not reproduced exactly, so that a
// few pixels more in one syllable are preferred to one pixel in many.
constexpr int INEXACT_PRICE = 20;

// Pixels of the syllable at which two of its components meet or touch.
int touching(const Glyph16& a, const Glyph16& b, const Glyph16& c) {
  Glyph16 ga = grown(a), gb = grown(b);
  int n = 0;
  for (int row = 0; row < 16; ++row) n += popcount16(uint16_t((ga[row] & (b[row] | c[row])) | (gb[row] & c[row])));
  return n;
}

struct Refiner {
  const Layout& lay;
  const std::vector<Glyph16>& syllables;
  std::vector<int> unifont_touching;  // per syllable
};

int syllable_cost(const Refiner& r, const Tables& t, int s, int replaced, const Glyph16& candidate) {
  Glyph16 parts[3] = {};
  for (int k = 0; k < 3; ++k) {
    int v = r.lay.syllable_vars[s][k];
    if (v >= 0) parts[k] = v == replaced ? candidate : t.glyphs[v];
  }
  Glyph16 composed{};
  for (int row = 0; row < 16; ++row) composed[row] = uint16_t(parts[0][row] | parts[1][row] | parts[2][row]);
  int extra = touching(parts[0], parts[1], parts[2]) - r.unifont_touching[s];
  int diff = glyph_difference(composed, r.syllables[s]);
  return diff + (diff ? INEXACT_PRICE : 0) + TOUCH_PRICE * (extra > 0 ? extra : 0);
}

void refine(const Layout& lay, const std::vector<Glyph16>& syllables, const Ownership& own, Tables* t) {
  Refiner r{lay, syllables, std::vector<int>(SYLLABLES)};
  for (int s = 0; s < SYLLABLES; ++s)
    r.unifont_touching[s] = touching(own.pixels[s][0], own.pixels[s][1], own.pixels[s][2]);
  for (int sweep = 0; sweep < 4; ++sweep) {
    int changed = 0;
    for (int v = 0; v < VARS; ++v) {
      const std::vector<int>& serves = lay.var_syllables[v];
      if (serves.empty()) continue;
      // The shapes Unifont gives this component in the syllables the glyph
      // serves, the frequent ones only.
      std::vector<std::pair<Glyph16, int>> shapes;
      for (int s : serves) {
        int k = 0;
        while (lay.syllable_vars[s][k] != v) ++k;
        const Glyph16& g = own.pixels[s][k];
        bool found = false;
        for (auto& [shape, n] : shapes)
          if (shape == g) ++n, found = true;
        if (!found) shapes.push_back({g, 1});
      }
      Glyph16 best = t->glyphs[v];
      long best_cost = 0;
      for (int s : serves) best_cost += syllable_cost(r, *t, s, v, best);
      for (const auto& [shape, n] : shapes) {
        if (n * 20 < int(serves.size()) || shape == best) continue;
        long cost = 0;
        for (int s : serves) cost += syllable_cost(r, *t, s, v, shape);
        if (cost < best_cost) best = shape, best_cost = cost;
      }
      if (best != t->glyphs[v]) t->glyphs[v] = best, ++changed;
    }
    if (changed == 0) break;
  }
}

struct Figures {
  int exact = 0;
  int largest_difference = 0;
  long total_difference = 0;
};

Figures measure(const Layout& lay, const Tables& t, const std::vector<Glyph16>& syllables) {
  Figures fig;
  for (int s = 0; s < SYLLABLES; ++s) {
    int diff = 0;
    for (int row = 0; row < 16; ++row) {
      uint16_t composed = 0;
      for (int v : lay.syllable_vars[s])
        if (v >= 0) composed = uint16_t(composed | t.glyphs[v][row]);
      diff += popcount16(uint16_t(composed ^ syllables[s][row]));
    }
    fig.exact += diff == 0;
    fig.largest_difference = diff > fig.largest_difference ? diff : fig.largest_difference;
    fig.total_difference += diff;
  }
  return fig;
}

// ---- output ----

const char* const initial_names[INITIAL_GLYPHS] = {"blank", "ㄱ", "ㄲ", "ㄴ", "ㄷ", "ㄸ", "ㄹ", "ㅁ", "ㅂ", "ㅃ",
                                                   "ㅅ",    "ㅆ", "ㅇ", "ㅈ", "ㅉ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};
const char* const medial_names[MEDIAL_GLYPHS] = {"blank", "ㅏ", "ㅐ", "ㅑ", "ㅒ", "ㅓ", "ㅔ", "ㅕ", "ㅖ", "ㅗ", "ㅘ",
                                                 "ㅙ",    "ㅚ", "ㅛ", "ㅜ", "ㅝ", "ㅞ", "ㅟ", "ㅠ", "ㅡ", "ㅢ", "ㅣ"};
const char* const final_names[FINAL_GLYPHS] = {"blank", "ㄱ", "ㄲ", "ㄳ", "ㄴ", "ㄵ", "ㄶ", "ㄷ", "ㄹ", "ㄺ",
                                               "ㄻ",    "ㄼ", "ㄽ", "ㄾ", "ㄿ", "ㅀ", "ㅁ", "ㅂ", "ㅄ", "ㅅ",
                                               "ㅆ",    "ㅇ", "ㅈ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};

void write_glyph16(FILE* out, const Glyph16& g, const char* comment) {
  std::fprintf(out, "   ");
  for (int row = 0; row < 16; ++row) std::fprintf(out, " 0x%02X, 0x%02X,", g[row] >> 8, g[row] & 0xFF);
  std::fprintf(out, "  // %s\n", comment);
}

int write_tables(const char* path, const Unifont& font, const Tables& t, const Figures& fig) {
  FILE* out = std::fopen(path, "w");
  if (!out) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", path);
    return -1;
  }
  std::fprintf(out,
               "// The compiled-in fonts, generated at build time by tools/fontgen from GNU Unifont\n"
               "// (GPL-2.0-or-later): do not edit. Composing the 11,172 syllables from these\n"
               "// components reproduces %d of Unifont's glyphs exactly; the largest difference\n"
               "// is %d pixels.\n"
               "#include \"hangul/font_tables.h\"\n\n",
               fig.exact, fig.largest_difference);

  std::fprintf(out, "const uint8_t english_font[ENGLISH_FONT_BYTES] = {\n");
  for (unsigned c = 0x20; c <= 0x7F; ++c) {
    // DEL has no letter; it shows the PC's house sign as the PC's own character set does.
    unsigned cp = c == 0x7F ? 0x2302 : c;
    const Glyph16& g = font.wide[cp];
    std::fprintf(out, "   ");
    for (int row = 0; row < 16; ++row) std::fprintf(out, " 0x%02X,", g[row] >> 8);
    if (c == 0x7F)
      std::fprintf(out, "  // 0x7F DEL\n");
    else if (c == '\\')
      std::fprintf(out, "  // 0x5C backslash\n");
    else
      std::fprintf(out, "  // 0x%02X %c\n", c, char(c));
  }
  std::fprintf(out, "};\n\n");

  std::fprintf(out, "const uint8_t hangul_font[HANGUL_FONT_BYTES] = {\n");
  char comment[64];
  for (int s = 0; s < INITIAL_SETS; ++s)
    for (int k = 0; k < INITIAL_GLYPHS; ++k) {
      std::snprintf(comment, sizeof comment, "initial set %d %s", s, initial_names[k]);
      write_glyph16(out, t.glyphs[initial_var(s, k)], comment);
    }
  for (int s = 0; s < MEDIAL_SETS; ++s)
    for (int k = 0; k < MEDIAL_GLYPHS; ++k) {
      std::snprintf(comment, sizeof comment, "medial set %d %s", s, medial_names[k]);
      write_glyph16(out, t.glyphs[medial_var(s, k)], comment);
    }
  for (int s = 0; s < FINAL_SETS; ++s)
    for (int k = 0; k < FINAL_GLYPHS; ++k) {
      std::snprintf(comment, sizeof comment, "final set %d %s", s, final_names[k]);
      write_glyph16(out, t.glyphs[final_var(s, k)], comment);
    }
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0 ? 0 : -1;
}

int write_figures(const char* path, const Figures& fig) {
  FILE* out = std::fopen(path, "w");
  if (!out) return -1;
  std::fprintf(out, "exact %d\nlargest_difference %d\ntotal_difference %ld\n", fig.exact, fig.largest_difference,
               fig.total_difference);
  return std::fclose(out) == 0 ? 0 : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontgen UNIFONT_HEX OUTPUT_CPP FIGURES_TXT\n");
    return 2;
  }
  Unifont font;
  if (read_unifont(argv[1], &font) != 0) return 1;
  std::vector<Glyph16> syllables(SYLLABLES);
  for (int s = 0; s < SYLLABLES; ++s) {
    if (!font.present[0xAC00 + s]) {
      std::fprintf(stderr, "fontgen: %s lacks syllable U+%04X\n", argv[1], 0xAC00 + s);
      return 1;
    }
    syllables[s] = font.wide[0xAC00 + s];
  }
  for (unsigned c = 0x20; c <= 0x7E; ++c)
    if (!font.present[c]) {
      std::fprintf(stderr, "fontgen: %s lacks U+%04X\n", argv[1], c);
      return 1;
    }

  Layout lay = make_layout();
  Ownership own = attribute(syllables);
  std::vector<Glyph16> allowed = allowed_pixels(lay, own);
  Tables t = optimise(lay, syllables, allowed);
  refine(lay, syllables, own, &t);
  Figures fig = measure(lay, t, syllables);
  std::printf("fontgen: %d of %d syllables reproduced exactly; largest difference %d pixels; %ld pixels in all\n",
              fig.exact, SYLLABLES, fig.largest_difference, fig.total_difference);
  if (write_tables(argv[2], font, t, fig) != 0) return 1;
  if (write_figures(argv[3], fig) != 0) return 1;
  return 0;
}
