// The screen of a test that draws text: text_screen_start resets the text
// kit's state, starts the screen in graphics mode and reads the fonts
// (text_screen_start_vga first asks for a VGA with no limit on the far
// heap); text_screen_stop releases the fonts and ends graphics mode. No
// state of its own.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "hangul/font.h"
#include "platform/farheap.h"
#include "platform/graph.h"
#include "screen/graphics.h"
#include "widgets/text_kit.h"

// In a fixture: ASSERT_TRUE(text_screen_start()).
inline ::testing::AssertionResult text_screen_start() {
  text_kit_reset();
  if (graphics_start(0) != 0) return ::testing::AssertionFailure() << "graphics_start failed";
  if (font_init() != 0) return ::testing::AssertionFailure() << "font_init failed";
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult text_screen_start_vga() {
  setenv("MIBO_ADAPTER", "vga", 1);
  far_heap_set_budget(-1);
  return text_screen_start();
}

inline void text_screen_stop() {
  font_release();
  closegraph();
}
