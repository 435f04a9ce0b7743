#include <gtest/gtest.h>

#include "compile/psg_test_ticks.h"
#include "compile/tone_stream.h"

namespace convzbl::testing {
namespace {

TEST(TonePreparation, NoteTakenWhileInaudibleKeepsTheLastHeldPeriod) {
  PsgTicks p(4);
  p.play(0, 0, 1, 80, 1, 0x1AB, 12);  // audible note
  p.play(0, 1, 3, 80, 2, 0x0D5, 12);  // tone muted by the mixer
  p.play(0, 3, 4, 80, 1, 0x100, 0);   // tone on, but volume 0
  for (uint32_t t : {0u, 1u, 3u}) p.flags(t, 0).note_taken = 1;

  prepare_tone_stream(p.ticks, p.tone);

  // Tick 2 takes no note, so its period stands and becomes the held one.
  EXPECT_EQ(p.tone_period(0, 0), 0x1AB);
  EXPECT_EQ(p.tone_period(1, 0), 0x1AB);
  EXPECT_EQ(p.tone_period(2, 0), 0x0D5);
  EXPECT_EQ(p.tone_period(3, 0), 0x0D5);
  EXPECT_EQ(p.tone.period_delta.at(0, 0), 0x1AB);
  EXPECT_EQ(p.tone.period_delta.at(1, 0), 0);
  EXPECT_EQ(p.tone.period_delta.at(2, 0), 0x0D5 - 0x1AB);
  EXPECT_EQ(p.tone.period_delta.at(3, 0), 0);
}

TEST(TonePreparation, SilentChannelHasItsVolumeForcedToZero) {
  PsgTicks p(5);
  p.play(1, 0, 1, 80, 5, 0x123, 9);
  p.play(1, 1, 2, 80, 5, 0x123, 11);
  p.play(1, 2, 3, 0, 5, 0x123, 16);  // no note: the envelope level stays in the register
  p.play(1, 3, 4, 80, 0, 0x123, 7);  // mixer mode 0
  p.play(1, 4, 5, 80, 1, 0x120, 7);

  prepare_tone_stream(p.ticks, p.tone);

  const int volumes[] = {9, 11, 0, 0, 7};
  const int volume_deltas[] = {9, 2, -11, 0, 7};
  const int period_deltas[] = {0x123, 0, 0, 0, -3};
  for (uint32_t t = 0; t < 5; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(p.regs(t)[9], volumes[t]);
    EXPECT_EQ(p.tone.volume_delta.at(t, 1), volume_deltas[t]);
    EXPECT_EQ(p.tone.period_delta.at(t, 1), period_deltas[t]);
  }
}

TEST(TonePreparation, MixerChangeWhileSilentWaitsForTheNextNote) {
  PsgTicks p(7);
  const uint32_t notes[] = {0, 60, 60, 0, 0, 60, 60};
  const uint32_t modes[] = {3, 1, 1, 3, 2, 3, 3};
  for (uint32_t t = 0; t < 7; ++t) p.play(2, t, t + 1, notes[t], modes[t], 0x200, 10);

  prepare_tone_stream(p.ticks, p.tone);

  const uint8_t changes[] = {0xFF, 1, 0xFF, 0xFF, 0xFF, 3, 0xFF};
  const uint32_t held_modes[] = {3, 1, 1, 1, 1, 3, 3};
  for (uint32_t t = 0; t < 7; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(p.tone.mixer_change.at(t, 2), changes[t]);
    EXPECT_EQ(p.channel(t, 2).mixer_mode, held_modes[t]);
  }
  // The other channels never had a note, so they never change.
  EXPECT_EQ(p.tone.mixer_change.at(5, 0), 0xFF);
}

}  // namespace
}  // namespace convzbl::testing
