#include "sfx/effect_parts.h"

#include <gtest/gtest.h>

#include "sfx/effect_selection.h"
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

// Positions 0 and 2 hold SCC effects of 2 and 1 ticks, position 1 only a PSG effect.
struct Bank {
  SnapshotTables ticks{5};
  PositionTable positions;
  Bank() {
    clear_ticks(ticks, 5);
    positions.pn = 3;
    const int32_t starts[3] = {0, 2, 4};
    const int32_t lengths[3] = {2, 2, 1};
    for (int p = 0; p < 3; ++p) {
      positions.pos_start[p] = starts[p];
      positions.pos_length[p] = lengths[p];
    }
    set_scc(ticks, 0, 2, 0x100, 9);
    set_scc(ticks, 1, 2, 0x100, 9);
    set_scc(ticks, 4, 2, 0x2AB, 4);
    set_psg(ticks, 2, 2, 0, 5);
    set_psg(ticks, 3, 2, 0, 6);
  }
};

TEST(EffectParts, EffectsAreStoredBackToBackAsParts) {
  // The waveform registers hold 0 bytes, which differ from the start pattern, so each SCC
  // effect sends 32 zeros with its first tick.
  Bank bank;
  StreamTables scc(kSccStreamLimits);
  StreamTables tone(kToneStreamLimits);
  int32_t scc_count = 0;
  int32_t psg_count = 0;
  ASSERT_TRUE(select_scc_effects(bank.ticks, bank.positions, scc, scc_count).is_ok());
  ASSERT_TRUE(select_psg_effects(bank.ticks, bank.positions, tone, psg_count).is_ok());
  ASSERT_TRUE(store_scc_effects(bank.ticks, scc_count, scc).is_ok());
  ASSERT_TRUE(store_psg_effects(bank.ticks, psg_count, tone).is_ok());

  ASSERT_EQ(scc_count, 2);
  Bytes first = {0x00, 0x21, 9};
  first.insert(first.end(), 32, 0);
  first.insert(first.end(), {0, 80, 255, 255});
  Bytes second = {0xAB, 0x22, 4};
  second.insert(second.end(), 32, 0);
  second.insert(second.end(), {255, 255});
  EXPECT_EQ(scc.part_offset[0], 0);
  EXPECT_EQ(part_bytes(scc, 0), first);
  EXPECT_EQ(scc.part_offset[1], static_cast<int32_t>(first.size()));
  EXPECT_EQ(part_bytes(scc, 1), second);
  EXPECT_EQ(scc.part_pool_fill, static_cast<int32_t>(first.size() + second.size()));

  ASSERT_EQ(psg_count, 1);
  EXPECT_EQ(tone.part_offset[0], 0);
  EXPECT_EQ(part_bytes(tone, 0), (Bytes{0x01, 5, 0x01, 6, 16}));
}

TEST(EffectParts, FullPartPoolIsRefused) {
  // A pool of 60 bytes holds the first SCC effect (39 bytes) but not the second (37 more).
  Bank bank;
  StreamTables scc(StreamLimits{5, 16, 60, 16, 4});
  int32_t count = 0;
  ASSERT_TRUE(select_scc_effects(bank.ticks, bank.positions, scc, count).is_ok());
  const Status status = store_scc_effects(bank.ticks, count, scc);
  ASSERT_FALSE(status.is_ok());
  EXPECT_EQ(status.message(),
            "SCC sound effects need more than the 60 bytes of their part pool (at position 2)");
}

}  // namespace
}  // namespace convzbl
