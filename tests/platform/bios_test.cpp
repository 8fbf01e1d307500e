// The BIOS keyboard buffer, the shift flags of each keystroke, the tick count
// and the delay, without a host (time then passes 1 ms a poll).
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/host/host.h"
#include "platform/pc.h"

namespace {

void drain_keys() {
  while (bios_keys_waiting() > 0) bios_key_read();
}

TEST(BiosKeyboard, TypeAheadKeepsSixteenAndDropsTheRest) {
  drain_keys();
  for (uint16_t i = 0; i < 17; ++i) bios_key_push(0x1E61 + i, static_cast<uint8_t>(i));
  EXPECT_EQ(bios_keys_waiting(), 16);
  uint16_t peeked = 0;
  ASSERT_TRUE(bios_key_peek(&peeked));
  EXPECT_EQ(peeked, 0x1E61);
  EXPECT_EQ(bios_keys_waiting(), 16);  // peeking leaves it in the buffer
  for (uint16_t i = 0; i < 16; ++i) {
    EXPECT_EQ(bios_key_read(), 0x1E61 + i);
    EXPECT_EQ(bios_shift_flags(), i);  // the flags the keystroke was typed with
  }
  EXPECT_FALSE(bios_key_peek(&peeked));
  // Room again once read: the ring wraps.
  bios_key_push(0x011B, 0);
  EXPECT_EQ(bios_key_read(), 0x011B);
}

TEST(BiosKeyboard, FlagsChangeWhenTheKeyIsReadOrTheHostSetsThem) {
  drain_keys();
  bios_set_shift_flags(BIOS_CAPS_LOCK);
  bios_key_push(0x3920, BIOS_LEFT_SHIFT);
  EXPECT_EQ(bios_shift_flags(), BIOS_CAPS_LOCK);  // not read yet
  EXPECT_EQ(bios_key_read(), 0x3920);
  EXPECT_EQ(bios_shift_flags(), BIOS_LEFT_SHIFT);
  bios_set_shift_flags(0);
  EXPECT_EQ(bios_shift_flags(), 0);
}

TEST(BiosKeyboard, AnEndRequestedGivesEscInsteadOfWaitingForever) {
  drain_keys();
  pc_end_flag = true;
  EXPECT_EQ(bios_key_read(), 0x011B);
  pc_end_flag = false;
}

TEST(BiosClock, TicksFollowTheClockAndDelayWaitsOnIt) {
  uint64_t start_ms = pc_clock_ms();
  bios_delay_ms(1000);
  EXPECT_EQ(pc_clock_ms() - start_ms, 1000u);
  // 18.2 ticks a second from midnight.
  while (pc_time_of_day_ms() < 10000) pc_poll();
  uint32_t ticks = bios_ticks();
  EXPECT_EQ(ticks, static_cast<uint32_t>(pc_time_of_day_ms() * 1193182 / 65536 / 1000));
  EXPECT_GE(ticks, 182u);
}

// A host that lets a polling loop sleep wakes it when the tick count next
// changes: the time given must be the first millisecond of the next tick,
// never one before it (the loop would find the old count) nor after. Without
// a host the clock is the time of day, at 1 ms a poll, through many phases.
TEST(BiosClock, NextTickIsTheFirstMillisecondWithTheNextCount) {
  auto ticks_at = [](uint64_t ms) { return ms * 1193182 / 65536 / 1000; };
  for (int i = 0; i < 120; ++i) {
    uint64_t now_ms = pc_time_of_day_ms();
    uint64_t edge_ms = bios_next_tick_ms();
    ASSERT_GT(edge_ms, now_ms);
    EXPECT_EQ(ticks_at(edge_ms - 1), ticks_at(now_ms)) << "at " << now_ms;
    EXPECT_EQ(ticks_at(edge_ms), ticks_at(now_ms) + 1) << "at " << now_ms;
    pc_poll();
  }
}

TEST(BiosSpeaker, ToneUntilNoSound) {
  bios_sound(500);
  EXPECT_EQ(bios_speaker_hz(), 500u);
  bios_nosound();
  EXPECT_EQ(bios_speaker_hz(), 0u);
}

}  // namespace
