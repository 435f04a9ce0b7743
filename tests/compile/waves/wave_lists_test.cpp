#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "compile/waves/wave_collection.h"
#include "compile/waves/wave_test_ticks.h"

namespace convzbl::testing {
namespace {

using Bytes = std::vector<uint8_t>;

std::vector<int32_t> sequence_of(const WaveTables& waves, int n) {
  const WaveSeqEntry* seq = waves.seq(n);
  return {seq, seq + waves.wave_list_info[n].tick_count};
}

std::unique_ptr<WaveTables> run_lists(const WaveTicks& log, const PositionTable& positions,
                                      bool optimise = false) {
  auto waves = std::make_unique<WaveTables>();
  collect_waveforms(log.ticks, *waves);
  const Status status = build_wave_lists(log.ticks, positions, optimise, *waves);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return waves;
}

TEST(WaveListsTest, ListsAreChannelMajorWithTheirPositions) {
  WaveTicks log(10);
  log.load(0, 0, 1);
  log.load(7, 3, 2);
  const PositionTable positions = positions_of({4, 6});
  auto waves = run_lists(log, positions);
  ASSERT_EQ(waves->wave_list_count, 10);
  const WaveListInfo& info = waves->wave_list_info[3 * 2 + 1];
  EXPECT_EQ(info.position, 1);
  EXPECT_EQ(info.first_tick, 4);
  EXPECT_EQ(info.tick_count, 6);
  EXPECT_EQ(info.channel, 3);
  EXPECT_EQ(sequence_of(*waves, 0), std::vector<int32_t>({0, -1, -1, -1}));
  EXPECT_EQ(sequence_of(*waves, 7), std::vector<int32_t>({-1, -1, -1, 1, -1, -1}));
  EXPECT_EQ(list_of(*waves, 7), Bytes({0x82, 0xC2, 0x01}));
}

TEST(WaveListsTest, SilentLoadsWaitForTheFirstAudibleTick) {
  WaveTicks log(12);
  // Ticks 0-1: waveform A audible. Tick 2 silent loads B, tick 3 loads B again audibly:
  // recorded once, at tick 3.
  log.load(0, 0, 100);
  log.set_volume(2, 0, 0);
  log.load(2, 0, 101);
  log.load(3, 0, 101);
  // Tick 5 silent loads A, tick 6 is audible without a load: A is recorded at tick 6.
  log.set_volume(5, 0, 0);
  log.load(5, 0, 100);
  // Tick 8 silent loads A again, tick 9 audible: A is the last recorded, so no change.
  log.set_volume(8, 0, 0);
  log.load(8, 0, 100);
  // Tick 10 loads audibly the same A: a load is always recorded.
  log.load(10, 0, 100);
  auto waves = run_lists(log, positions_of({12}));
  EXPECT_EQ(sequence_of(*waves, 0),
            std::vector<int32_t>({0, -1, -1, 1, -1, -1, 0, -1, -1, -1, 0, -1}));
}

// A silent load still waits at the end of a position and is recorded at the first tick of
// the next, where nothing is recorded yet: the same waveform counts as a change there. The
// events found from the logs before the table is known give the same lists.
TEST(WaveListsTest, SilentLoadsCarryIntoTheNextPosition) {
  WaveTicks log(8);
  log.load(0, 0, 100);  // A
  log.set_volume(3, 0, 0);
  log.load(3, 0, 100);  // A again, silent; tick 4 starts position 1
  log.set_volume(6, 0, 0);
  log.load(6, 0, 101);  // B, silent; recorded at tick 7
  const PositionTable positions = positions_of({4, 4});
  const std::vector<int32_t> first = {0, -1, -1, -1}, second = {0, -1, -1, 1};

  auto from_logs = run_lists(log, positions);
  EXPECT_EQ(sequence_of(*from_logs, 0), first);
  EXPECT_EQ(sequence_of(*from_logs, 1), second);
}

TEST(WaveListsTest, UnusedWaveformsAreSkippedInTheNumbering) {
  WaveTicks log(4);
  log.load(0, 0, 50);
  log.set_volume(1, 0, 0);
  log.load(1, 0, 51);  // never heard: replaced before the next audible tick
  log.load(2, 0, 52);
  auto waves = run_lists(log, positions_of({4}));
  ASSERT_EQ(waves->wave_count, 3);
  EXPECT_EQ(std::vector<uint8_t>(waves->wave_used.begin(), waves->wave_used.begin() + 4),
            std::vector<uint8_t>({1, 0, 1, 0}));
  EXPECT_EQ(sequence_of(*waves, 0), std::vector<int32_t>({0, -1, 1, -1}));
  EXPECT_EQ(waves->wave_table[1], numbered_wave(51));  // the table keeps its order
}

TEST(WaveListsTest, WaveformsBeyondTheTableRecordNoChange) {
  WaveTicks log(kMaxWaves + 2);
  for (int t = 0; t < kMaxWaves + 2; ++t) log.load(t, 0, t);
  auto waves = run_lists(log, positions_of({kMaxWaves, 2}));
  EXPECT_EQ(sequence_of(*waves, 1), std::vector<int32_t>({-1, -1}));
  EXPECT_EQ(list_of(*waves, 1), Bytes({0x00}));
  EXPECT_EQ(sequence_of(*waves, 0)[kMaxWaves - 1], kMaxWaves - 1);
}

TEST(WaveListsTest, UnchangingListsShareOneCanonicalList) {
  WaveTicks log(9);
  log.load(3, 2, 7);
  auto waves = run_lists(log, positions_of({3, 0, 6}));
  // Channel 2 changes only in position 2; every other list, the zero-tick ones included,
  // is the single byte 0x00 and points at list 0.
  for (int n = 0; n < waves->wave_list_count; ++n) {
    if (n == 2 * 3 + 2) {
      EXPECT_EQ(list_of(*waves, n), Bytes({0xC5, 0x00}));
      EXPECT_EQ(waves->wave_list_same[n], n);
    } else {
      EXPECT_EQ(list_of(*waves, n), Bytes({0x00})) << n;
      EXPECT_EQ(waves->wave_list_same[n], 0) << n;
    }
  }
  EXPECT_EQ(waves->wave_list_info[1].tick_count, 0);
  EXPECT_EQ(waves->wave_track[2][2], 8);
  EXPECT_EQ(waves->wave_track[2][1], 0);
  EXPECT_EQ(waves->wave_track[4][2], 0);
}

TEST(WaveListsTest, IdenticalListSearchMatchesPlainScan) {
  std::mt19937 random(99);
  for (int round = 0; round < 12; ++round) {
    std::vector<int> lengths;
    int ticks = 0;
    while (lengths.size() < 256) {
      lengths.push_back(int(random() % 6));
      ticks += lengths.back();
    }
    WaveTicks log{uint32_t(ticks)};
    for (int t = 0; t < ticks; ++t) {
      for (int ch = 0; ch < kSccChannels; ++ch) {
        if (random() % 4 == 0) log.load(t, ch, int(random() % (3 + round)));
        if (random() % 8 == 0) log.set_volume(t, ch, 0);
      }
    }
    const PositionTable positions = positions_of(lengths);
    auto waves = run_lists(log, positions, round % 2 == 1);
    for (int n = 0; n < waves->wave_list_count; ++n) {
      int first = n;
      for (int m = 0; m < n && first == n; ++m) {
        if (list_of(*waves, m) == list_of(*waves, n)) first = m;
      }
      ASSERT_EQ(waves->wave_list_same[n], first) << round << " " << n;
    }
    for (int ch = 0; ch < kSccChannels; ++ch) {
      for (int p = 0; p < positions.pn; ++p) {
        ASSERT_EQ(waves->wave_track[ch][p], waves->wave_list_same[ch * positions.pn + p]);
      }
    }
  }
}

TEST(WaveListsTest, PositionsTheListsCannotHoldFail) {
  WaveTicks log(1100);
  struct Case {
    const char* name;
    PositionTable positions;
  };
  PositionTable too_many = positions_of({1100});
  too_many.pn = 300;
  PositionTable gap = positions_of({50, 50, 1000});
  gap.pos_start[1] = 60;
  const std::vector<Case> cases = {
      {"position of 1025 ticks", positions_of({75, 1025})},
      {"more positions than the table", too_many},
      {"positions that skip ticks", gap},
      {"positions short of the ticks", positions_of({50, 50})},
  };
  for (const Case& c : cases) {
    auto waves = std::make_unique<WaveTables>();
    collect_waveforms(log.ticks, *waves);
    const Status status = build_wave_lists(log.ticks, c.positions, false, *waves);
    ASSERT_FALSE(status.is_ok()) << c.name;
    EXPECT_FALSE(status.message().empty()) << c.name;
    EXPECT_EQ(status.message().find('\n'), std::string::npos) << c.name;
  }
  auto waves = std::make_unique<WaveTables>();
  const Status longest = build_wave_lists(log.ticks, positions_of({76, 1024}), false, *waves);
  EXPECT_TRUE(longest.is_ok()) << longest.message();
}

}  // namespace
}  // namespace convzbl::testing
