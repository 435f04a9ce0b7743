#include "sfx/sfx_compiler.h"

#include <gtest/gtest.h>

#include "effect_ticks.h"

namespace convzbl {
namespace {

using testing::Bytes;
using testing::clear_ticks;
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

}  // namespace
}  // namespace convzbl
