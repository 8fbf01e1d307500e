// Text drawing's hot paths: one syllable composed and blitted (every Hangul
// character drawn), aligned and not, and a full screen of text: 30 lines of
// 80 bytes, Hangul and ASCII mixed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/johab_text.h"

namespace {

void start_text() {
  setenv("MIBO_ADAPTER", "vga", 1);
  graphics_start(0);
  font_init();
  text_ink = 15;
}

void BM_draw_hangul_syllable(benchmark::State& state) {
  start_text();
  int16_t x = int16_t(state.range(0));
  for (auto _ : state) draw_hangul(x, 100, 0xB5D7);  // 왕: three components
  font_release();
}
BENCHMARK(BM_draw_hangul_syllable)->Arg(96)->Arg(99)->Unit(benchmark::kNanosecond);

void BM_full_screen_of_text(benchmark::State& state) {
  start_text();
  // 80 bytes a line: 10 syllables and 60 letters.
  std::string line;
  while (line.size() < 80) line += std::string("미보 menu 1.5"_johab) + " ";
  line.resize(80);
  for (auto _ : state)
    for (int row = 0; row < 30; ++row) draw_text(int16_t(row & 1 ? 3 : 0), int16_t(row * 16), line.c_str());
  font_release();
}
BENCHMARK(BM_full_screen_of_text)->Unit(benchmark::kMicrosecond);

}  // namespace
