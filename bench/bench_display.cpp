// The display's hot paths: turning a whole frame into host pixels (every
// presented picture), a full-screen bar (clearing the desktop) and a
// full-screen getimage + putimage (save-under and restore).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/graph.h"
#include "platform/vga.h"

namespace {

// Runs at the start of each benchmark, before its timed loop, so mode setting and the
// pixel-by-pixel painting stay out of the measured time.
void start_vga() {
  setenv("MIBO_ADAPTER", "vga", 1);
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  // The low four bits of x ^ y give colours 0-15, and horizontal neighbours always differ: at y =
  // 3, x = 5 gives 6 and x = 6 gives 5.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) putpixel(x, y, (x ^ y) & 15);
}

void BM_vga_to_xrgb_frame(benchmark::State& state) {
  start_vga();
  std::vector<uint32_t> pixels(640 * 480);
  for (auto _ : state) {
    vga_to_xrgb(pixels.data(), 640);
    // Lets the buffer's address escape; with ClobberMemory after it, the compiler must treat the
    // stored pixels as read and cannot drop them.
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_vga_to_xrgb_frame)->Unit(benchmark::kMicrosecond);

void BM_vga_to_rgb_frame(benchmark::State& state) {
  start_vga();
  std::vector<uint8_t> rgb(640 * 480 * 3);
  for (auto _ : state) {
    vga_to_rgb(rgb.data());
    benchmark::DoNotOptimize(rgb.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_vga_to_rgb_frame)->Unit(benchmark::kMicrosecond);

void BM_bar_full_screen(benchmark::State& state) {
  start_vga();
  int colour = 0;
  for (auto _ : state) {
    // The mask wraps the colour after 15 back to 0, so successive passes fill with different
    // colours; setfillstyle is timed along with the bar.
    setfillstyle(SOLID_FILL, colour++ & 15);
    bar(0, 0, 639, 479);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_bar_full_screen)->Unit(benchmark::kMicrosecond);

void BM_getimage_putimage_full_screen(benchmark::State& state) {
  // Four header bytes, then four planes of 80 bytes (640 / 8) for each of 480 rows: 153604 bytes.
  start_vga();
  // A whole screen is larger than 64 KiB; getimage itself does not mind.
  std::vector<uint8_t> image(4 + 480 * 4 * 80);
  for (auto _ : state) {
    getimage(0, 0, 639, 479, image.data());
    putimage(0, 0, image.data(), COPY_PUT);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_getimage_putimage_full_screen)->Unit(benchmark::kMicrosecond);

void BM_getimage_putimage_unaligned(benchmark::State& state) {
  start_vga();
  // The area is 627 by 470 pixels; 627 bits need 79 bytes per plane row, so 80 leaves one spare.
  std::vector<uint8_t> image(4 + 470 * 4 * 80);
  for (auto _ : state) {
    getimage(3, 5, 629, 474, image.data());
    // Source x 3 and target x 5 sit at different bit positions within a byte. XOR_PUT also alters
    // the screen that the next pass captures.
    putimage(5, 3, image.data(), XOR_PUT);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_getimage_putimage_unaligned)->Unit(benchmark::kMicrosecond);

// The two halves of the save-under on their own.
void BM_getimage_full_screen(benchmark::State& state) {
  start_vga();
  std::vector<uint8_t> image(4 + 480 * 4 * 80);
  for (auto _ : state) {
    getimage(0, 0, 639, 479, image.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_getimage_full_screen)->Unit(benchmark::kMicrosecond);

void BM_putimage_full_screen(benchmark::State& state) {
  start_vga();
  std::vector<uint8_t> image(4 + 480 * 4 * 80);
  // Captured once outside the loop, so only putimage is timed.
  getimage(0, 0, 639, 479, image.data());
  for (auto _ : state) {
    putimage(0, 0, image.data(), COPY_PUT);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_putimage_full_screen)->Unit(benchmark::kMicrosecond);

}  // namespace
