#include "sfx/sfx_compiler.h"

#include <gtest/gtest.h>

#include "sfx/effect_ticks.h"

namespace convzbl {
namespace {

using testing::Bytes;
using testing::clear_ticks;
using testing::set_psg;
using testing::set_scc;

Bytes part_bytes(const StreamTables& stream, int32_t j) {
  const uint8_t* first = &stream.part_pool[stream.part_offset[j]];
  return Bytes(first, first + stream.part_length[j]);
}

PositionTable one_position(int32_t length) {
  PositionTable positions;
  positions.pn = 1;
  positions.pos_start[0] = 0;
  positions.pos_length[0] = length;
  return positions;
}

TEST(SfxCompiler, SccPreparationRunsOnlyForSccEffects) {
  // Channel 0 is silent at period 0x123; the preparation would hold it at 0.
  for (const bool with_effect : {false, true}) {
    SCOPED_TRACE(with_effect);
    SnapshotTables ticks(3);
    clear_ticks(ticks, 3);
    ticks.scc_registers_log.at(0).period[0][0] = 0x23;
    ticks.scc_registers_log.at(0).period[0][1] = 0x01;
    if (with_effect) {
      // The silent middle tick's period is held at 0x100, so it shows no period change.
      set_scc(ticks, 0, 2, 0x100, 9);
      set_scc(ticks, 1, 2, 0x200, 0);
      set_scc(ticks, 2, 2, 0x100, 9);
    }
    SccDeltas deltas(3);
    StreamTables scc(kSccStreamLimits);
    int32_t count = -1;
    ASSERT_TRUE(compile_scc_effects(ticks, one_position(3), deltas, scc, count).is_ok());
    EXPECT_EQ(ticks.scc_registers_log.at(0).period[0][0], with_effect ? 0 : 0x23);
    ASSERT_EQ(count, with_effect ? 1 : 0);
    if (with_effect) {
      Bytes expected = {0x00, 0x21, 9};
      expected.insert(expected.end(), 32, 0);
      expected.insert(expected.end(), {0, 112, 9, 112, 255, 255});
      EXPECT_EQ(part_bytes(scc, 0), expected);
    }
  }
}

TEST(SfxCompiler, PsgPreparationsRunOnlyForPsgEffects) {
  // Tick 0 holds a noise period and an envelope period that nothing plays, and a volume on
  // channel A without a note: the preparations would hold both periods at 0 and silence A.
  for (const bool with_effect : {false, true}) {
    SCOPED_TRACE(with_effect);
    SnapshotTables ticks(3);
    clear_ticks(ticks, 3);
    uint8_t* reg0 = ticks.psg_registers_log.at(0).bank[0];
    reg0[6] = 7;
    reg0[8] = 9;
    reg0[11] = 0x55;
    if (with_effect) {
      // Tone C switched off by its mixer in the middle tick: the preparation silences it there.
      set_psg(ticks, 0, 2, 1, 9);
      set_psg(ticks, 1, 2, 0, 9);
      set_psg(ticks, 2, 2, 1, 9);
    }
    ToneDeltas tone_deltas(3);
    EnvelopeDeltas envelope_deltas(3);
    StreamTables tone(kToneStreamLimits);
    int32_t count = -1;
    ASSERT_TRUE(
        compile_psg_effects(ticks, one_position(3), tone_deltas, envelope_deltas, tone, count)
            .is_ok());
    EXPECT_EQ(reg0[6], with_effect ? 0 : 7);
    EXPECT_EQ(reg0[8], with_effect ? 0 : 9);
    EXPECT_EQ(reg0[11], with_effect ? 0 : 0x55);
    ASSERT_EQ(count, with_effect ? 1 : 0);
    if (with_effect) {
      // Tone period 0 on: code 3 with both bytes; then volume 0, tone off; then volume 9 and
      // the same period again, code 2.
      EXPECT_EQ(part_bytes(tone, 0), (Bytes{0x07, 9, 0, 0, 0x01, 0, 0x05, 9, 16}));
    }
  }
}

TEST(SfxCompiler, NoisePreparationSeesTheVolumesTheTonePreparationSilenced) {
  // In tick 1 channel A has the noise on and volume 9 but no note, so the tone preparation
  // silences it; the noise preparation then finds no audible noise and holds register 6 at
  // the 0 it started with instead of keeping 7.
  SnapshotTables ticks(2);
  clear_ticks(ticks, 2);
  for (uint32_t t = 0; t < 2; ++t) set_psg(ticks, t, 2, 1, 9);
  ticks.psg_channel_log.at(1, 0).mixer_mode = 2;
  uint8_t* reg1 = ticks.psg_registers_log.at(1).bank[0];
  reg1[8] = 9;
  reg1[6] = 7;
  ToneDeltas tone_deltas(2);
  EnvelopeDeltas envelope_deltas(2);
  StreamTables tone(kToneStreamLimits);
  int32_t count = 0;
  ASSERT_TRUE(compile_psg_effects(ticks, one_position(2), tone_deltas, envelope_deltas, tone, count)
                  .is_ok());
  ASSERT_EQ(count, 1);
  EXPECT_EQ(reg1[8], 0);
  EXPECT_EQ(reg1[6], 0);
}

}  // namespace
}  // namespace convzbl
