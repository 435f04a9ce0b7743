/*
 * Checks how sound effects are picked out of a replayed song: which positions yield one, and at
 * which tick each starts and how long it lasts. Snapshot ticks are filled by hand, a position
 * table is laid over them, and the SCC and PSG selectors then write segments and a count into
 * their own stream tables. The table-driven test feeds both chips the same notes and volumes, so
 * one expected length serves for both.
 */
#include "sfx/effect_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sfx/effect_ticks.h"

namespace convzbl {
namespace {

using testing::clear_ticks;
using testing::set_psg;
using testing::set_scc;

// One position's ticks on the effect channel of both chips.
struct SelectionCase {
  const char* name;
  // One entry a tick; volumes must be at least as long as notes, because the fill loop takes its
  // bound from notes and indexes both.
  std::vector<uint32_t> notes;
  std::vector<int> volumes;
  // 0 means that the position gives no effect at all, not an effect of length 0.
  int32_t expected_length;
};

// Lays the position out at tick 3, behind three loud ticks that must not count.
void fill_position(SnapshotTables& ticks, PositionTable& positions, const SelectionCase& c) {
  const uint32_t start = 3;
  const uint32_t length = static_cast<uint32_t>(c.notes.size());
  // Clearing comes first, since it zeroes the log entries that the setters below fill.
  clear_ticks(ticks, start + length);
  for (uint32_t t = 0; t < start; ++t) {
    set_scc(ticks, t, 2, 0x100, 15);
    set_psg(ticks, t, 2, 1, 15);
  }
  for (uint32_t i = 0; i < length; ++i) {
    set_scc(ticks, start + i, c.notes[i], 0x100, c.volumes[i]);
    set_psg(ticks, start + i, c.notes[i], 1, c.volumes[i]);
  }
  positions.pn = 2;
  positions.pos_start[0] = 0;
  positions.pos_length[0] = 0;  // never sounds: it is not selected
  positions.pos_start[1] = start;
  positions.pos_length[1] = length;
}

// The length is capped by both the unbroken run of nonzero note words from the first tick and the
// last audible tick: a run of 5 under 10 loud ticks gives 5, sound of 3 under 10 notes gives 3.
// Silence at the start or inside stays. Sound in the first tick alone counts only when the
// position is one tick long.
TEST(EffectSelection, NoteRunAndTrailingSilenceGiveTheLength) {
  const std::vector<SelectionCase> cases = {
      {"first note word 0", {0, 2, 2, 2}, {9, 9, 9, 9}, 0},
      {"note run of 5 in sound of 10",
       {2, 2, 2, 2, 2, 0, 0, 0, 0, 0},
       {9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
       5},
      {"sound of 3 in note of 10",
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
       {9, 9, 9, 0, 0, 0, 0, 0, 0, 0},
       3},
      {"one silent tick", {2}, {0}, 0},
      {"one audible tick", {2}, {9}, 1},
      {"audible only in the first tick", {2, 2, 2}, {9, 0, 0}, 0},
      {"silent only in the first tick", {2, 2, 2}, {0, 9, 9}, 3},
      {"silence inside the effect is kept", {2, 2, 2, 2}, {9, 0, 0, 9}, 4},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The longest case needs 3 + 10 = 13 ticks, so 16 are enough.
    SnapshotTables ticks(16);
    PositionTable positions;
    fill_position(ticks, positions, c);
    StreamTables scc(kSccStreamLimits);
    StreamTables tone(kToneStreamLimits);
    // Starting from -1 shows that the selectors write the count even when they select nothing.
    int32_t scc_count = -1;
    int32_t psg_count = -1;
    ASSERT_TRUE(select_scc_effects(ticks, positions, scc, scc_count).is_ok());
    ASSERT_TRUE(select_psg_effects(ticks, positions, tone, psg_count).is_ok());

    const int32_t expected_count = c.expected_length == 0 ? 0 : 1;
    EXPECT_EQ(scc_count, expected_count);
    EXPECT_EQ(psg_count, expected_count);
    if (expected_count == 1) {
      for (const StreamTables* stream : {&scc, &tone}) {
        // The segment index is 0 but the position is 1, so a mix-up of effect number and position
        // would show here.
        EXPECT_EQ(stream->segments[0].position, 1);
        EXPECT_EQ(stream->segments[0].first_tick, 3);
        EXPECT_EQ(stream->segments[0].length, c.expected_length);
      }
    }
  }
}

TEST(EffectSelection, ChipsNumberTheirEffectsApartInPositionOrder) {
  // Eight one-tick positions; SCC effects sound in positions 1, 4 and 7, PSG ones in 4 only.
  SnapshotTables ticks(8);
  clear_ticks(ticks, 8);
  PositionTable positions;
  positions.pn = 8;
  for (int p = 0; p < 8; ++p) {
    // Position p starts at tick p, so first_tick equals the position number below.
    positions.pos_start[p] = p;
    positions.pos_length[p] = 1;
  }
  for (uint32_t t : {1u, 4u, 7u}) set_scc(ticks, t, 2, 0x100, 9);
  set_psg(ticks, 4, 2, 1, 9);

  StreamTables scc(kSccStreamLimits);
  StreamTables tone(kToneStreamLimits);
  int32_t scc_count = 0;
  int32_t psg_count = 0;
  ASSERT_TRUE(select_scc_effects(ticks, positions, scc, scc_count).is_ok());
  ASSERT_TRUE(select_psg_effects(ticks, positions, tone, psg_count).is_ok());
  ASSERT_EQ(scc_count, 3);
  EXPECT_EQ(scc.segments[0].position, 1);
  EXPECT_EQ(scc.segments[1].position, 4);
  EXPECT_EQ(scc.segments[2].position, 7);
  EXPECT_EQ(scc.segments[2].first_tick, 7);
  ASSERT_EQ(psg_count, 1);
  // Position 4 is effect 1 on the SCC but effect 0 on the PSG.
  EXPECT_EQ(tone.segments[0].position, 4);
}

TEST(EffectSelection, EffectsLongerThan1024TicksAreRefused) {
  for (const int32_t length : {1024, 1025}) {
    SCOPED_TRACE(length);
    SnapshotTables ticks(1025);
    clear_ticks(ticks, length);
    // Note and volume hold in every tick, so nothing shortens the effect before the limit is
    // tested.
    for (int32_t t = 0; t < length; ++t) set_scc(ticks, t, 2, 0x100, 9);
    PositionTable positions;
    positions.pn = 1;
    positions.pos_start[0] = 0;
    positions.pos_length[0] = length;
    StreamTables scc(kSccStreamLimits);
    int32_t count = 0;
    const Status status = select_scc_effects(ticks, positions, scc, count);
    if (length == 1024) {
      ASSERT_TRUE(status.is_ok());
      EXPECT_EQ(scc.segments[0].length, 1024);
    } else {
      ASSERT_FALSE(status.is_ok());
      EXPECT_EQ(status.message(),
                "SCC sound effect at position 0 lasts 1025 ticks; at most 1024 are possible");
    }
  }
}

}  // namespace
}  // namespace convzbl
