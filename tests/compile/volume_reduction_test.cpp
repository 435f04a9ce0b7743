/*
 * Checks which logged volume registers the PSG and SCC reductions rewrite, and which they leave as
 * they are. The tests fill a small SnapshotTables, reduce it in place and read the registers back.
 * Reductions add up: a later call starts from the values the earlier one left, so the order of the
 * calls determines the expected numbers.
 */
#include "compile/volume_reduction.h"

#include <gtest/gtest.h>

namespace convzbl {
namespace {

TEST(PsgVolumeReduction, MapsToneVolumesButNotSilenceOrEnvelope) {
  // Tick t holds volume t (0..16) in registers 8, 9 and 10.
  SnapshotTables ticks(17);
  ticks.tick_count = 17;
  for (uint32_t t = 0; t < 17; ++t) {
    ticks.psg_registers_log.at(t) = PsgBank0Registers{};
    for (int r = 8; r <= 10; ++r) {
      ticks.psg_registers_log.at(t).bank[0][r] = uint8_t(t);
    }
    // Register 7 gets the same values to show that only registers 8 to 10 are mapped.
    ticks.psg_registers_log.at(t).bank[0][7] = uint8_t(t);
  }
  reduce_psg_volumes(ticks, 8);
  // Low volumes bottom out at 0, 15 becomes 11, and the envelope level 16 passes through.
  const uint8_t level8[17] = {0, 0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16};
  for (uint32_t t = 0; t < 17; ++t) {
    for (int r = 8; r <= 10; ++r) {
      EXPECT_EQ(ticks.psg_registers_log.at(t).bank[0][r], level8[t]) << t;
    }
    EXPECT_EQ(ticks.psg_registers_log.at(t).bank[0][7], t);
  }
  reduce_psg_volumes(ticks, 0);  // switched off
  EXPECT_EQ(ticks.psg_registers_log.at(15).bank[0][8], 11);
  // Starts from the level 8 results: 11 drops to 10, while the 1 at tick 3 stays 1.
  reduce_psg_volumes(ticks, 2);
  EXPECT_EQ(ticks.psg_registers_log.at(15).bank[0][8], 10);
  EXPECT_EQ(ticks.psg_registers_log.at(3).bank[0][8], 1);
}

TEST(SccVolumeReduction, OnlyChannelsPlayingASampleAreReduced) {
  SnapshotTables ticks(2);
  ticks.tick_count = 2;
  for (uint32_t t = 0; t < 2; ++t) {
    ticks.scc_registers_log.at(t) = SccControlRegisters{};
    for (int k = 0; k < kSccChannels; ++k) ticks.scc_registers_log.at(t).volume[k] = 15;
    ticks.scc_sample_tick_log.at(t, 0) = {0x25, 2};  // playing
    ticks.scc_sample_tick_log.at(t, 1) = {0x25, 0};  // state set, kind 0
    ticks.scc_sample_tick_log.at(t, 2) = {0, 2};     // kind kept, nothing playing
    ticks.scc_sample_tick_log.at(t, 3) = {0, 0};
    ticks.scc_sample_tick_log.at(t, 4) = {0x21, 1};  // playing
  }
  // A playing channel that is already at 0 must stay there and not wrap around.
  ticks.scc_registers_log.at(1).volume[4] = 0;
  reduce_scc_volumes(ticks, 3);
  const uint8_t tick0[5] = {12, 15, 15, 15, 12};
  const uint8_t tick1[5] = {12, 15, 15, 15, 0};
  for (int k = 0; k < kSccChannels; ++k) {
    EXPECT_EQ(ticks.scc_registers_log.at(0).volume[k], tick0[k]) << k;
    EXPECT_EQ(ticks.scc_registers_log.at(1).volume[k], tick1[k]) << k;
  }
  // Works on the 12 left by level 3, and the next call on the 5 left by this one.
  reduce_scc_volumes(ticks, 8);
  EXPECT_EQ(ticks.scc_registers_log.at(0).volume[0], 5);
  reduce_scc_volumes(ticks, 1);
  EXPECT_EQ(ticks.scc_registers_log.at(0).volume[0], 4);
}

}  // namespace
}  // namespace convzbl
