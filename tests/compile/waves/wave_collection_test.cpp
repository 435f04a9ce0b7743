/*
 * Checks that distinct SCC waveforms are collected into a table, found again and scaled in place.
 * Most tests log loads in a WaveTicks, run collect_waveforms and then read the table or ask
 * wave_lookup; others fill the table by hand. Entry order is part of the contract: channel by
 * channel, by first appearance within a channel, and a lookup answers with the first equal entry.
 * Random logs are compared with plain linear versions of the collection and the search.
 */
#include "compile/waves/wave_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "compile/waves/wave_test_ticks.h"

namespace convzbl::testing {
namespace {

// Gives each test its own empty table, on the heap because it has room for 512 waveforms.
std::unique_ptr<WaveTables> new_tables() {
  return std::make_unique<WaveTables>();
}

// The searches as plainly stated: compare against every earlier entry.
int reference_lookup(const WaveTables& waves, const Waveform& wave) {
  for (int i = 0; i < waves.wave_count; ++i) {
    if (waves.wave_table[i] == wave) return i;
  }
  return -1;
}

// Finishes one channel's whole log before the next, which fixes the entry order. It looks only at
// ticks with the load flag, so it suits logs written through load() and not waveforms set directly
// in the registers.
std::vector<Waveform> reference_collection(const SnapshotTables& ticks) {
  std::vector<Waveform> table;
  for (int ch = 0; ch < kSccChannels; ++ch) {
    for (uint32_t t = 0; t < ticks.tick_count; ++t) {
      if (ticks.scc_tick_flags_log.at(t, ch).wave_loaded == 0) continue;
      Waveform w;
      std::memcpy(w.data(), ticks.scc_wave(t, ch), kWaveBytes);
      bool known = false;
      for (const Waveform& e : table) known = known || e == w;
      // Once the table is full, new waveforms are dropped and the entries already there keep their
      // places.
      if (!known && table.size() < std::size_t(kMaxWaves)) table.push_back(w);
    }
  }
  return table;
}

TEST(WaveCollectionTest, ChannelOrderThenFirstAppearance) {
  WaveTicks log(8);
  log.load(0, 1, 10);
  log.load(1, 1, 12);
  log.load(3, 0, 11);
  log.load(5, 0, 10);
  log.load(6, 2, 11);
  // A register waveform that changes without the channel's load flag came through a wave
  // link from another channel's load: it is collected too.
  log.ticks.set_scc_wave(7, 3, numbered_wave(13).data());
  auto waves = new_tables();
  collect_waveforms(log.ticks, *waves);
  // Six waveforms were logged, but 10 and 11 occur twice. Channel 0 comes first with 11 and 10,
  // although channel 1 loaded 10 at an earlier tick.
  ASSERT_EQ(waves->wave_count, 4);
  EXPECT_EQ(waves->wave_table[0], numbered_wave(11));
  EXPECT_EQ(waves->wave_table[1], numbered_wave(10));
  EXPECT_EQ(waves->wave_table[2], numbered_wave(12));
  EXPECT_EQ(waves->wave_table[3], numbered_wave(13));
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(12).data()), 2);
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(14).data()), -1);
}

TEST(WaveCollectionTest, TableKeepsTheFirst512) {
  WaveTicks log(520);
  for (uint32_t t = 0; t < 520; ++t) log.load(t, t % 2 == 0 ? 0 : 4, int(t));
  auto waves = new_tables();
  collect_waveforms(log.ticks, *waves);
  ASSERT_EQ(waves->wave_count, kMaxWaves);
  // Channel 0 took the even numbers 0..518 (260 of them) before channel 4 got its turn.
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(518).data()), 259);
  // Channel 0's 260 entries leave 252 places, which the odd numbers 1 to 503 fill exactly; 505 is
  // the first one left out.
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(1).data()), 260);
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(503).data()), 511);
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(505).data()), -1);
}

// Channel 1 first repeats channel 0's 300 waveforms, then loads 600 new ones: only its first
// 212 new ones still fit, as when the channels are taken one after the other.
TEST(WaveCollectionTest, ALaterChannelFillsWhatTheEarlierOnesLeft) {
  WaveTicks log(900);
  for (uint32_t t = 0; t < 300; ++t) log.load(t, 0, int(t));
  for (uint32_t t = 0; t < 900; ++t) log.load(t, 1, int(t));
  auto waves = new_tables();
  collect_waveforms(log.ticks, *waves);
  const std::vector<Waveform> expected = reference_collection(log.ticks);
  ASSERT_EQ(waves->wave_count, kMaxWaves);
  ASSERT_EQ(int(expected.size()), kMaxWaves);
  for (int i = 0; i < kMaxWaves; ++i) ASSERT_EQ(waves->wave_table[i], expected[i]) << i;
  // The 300 shared waveforms and the 212 new ones follow in number order, so each entry's index
  // equals its number.
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(511).data()), 511);
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(512).data()), -1);
}

TEST(WaveCollectionTest, EmptyTableFindsNothing) {
  auto waves = new_tables();
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(0).data()), -1);
  // An all-zero waveform could match a cleared slot beyond wave_count, so the search has to stop
  // at the count.
  const Waveform silence{};
  EXPECT_EQ(wave_lookup(*waves, silence.data()), -1);
}

TEST(WaveCollectionTest, TableFilledDirectlyIsStillSearched) {
  auto waves = new_tables();
  waves->wave_table[0] = numbered_wave(4);
  waves->wave_table[1] = numbered_wave(5);
  // These entries bypass collect_waveforms, so the lookup must not depend on anything that only
  // the collection prepares.
  waves->wave_count = 2;
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(5).data()), 1);
}

TEST(WaveCollectionTest, IndexedSearchMatchesPlainScan) {
  // The fixed seed makes each run repeat the same 40 logs.
  std::mt19937 random(1234);
  for (int round = 0; round < 40; ++round) {
    // Few distinct waveforms in some rounds, more than the table holds in others; some share
    // their first bytes so that only later bytes tell them apart.
    const int pool = round % 4 == 3 ? 900 : 5 + round * 7;
    const uint32_t tick_count = 300 + round * 10;
    WaveTicks log(tick_count);
    std::vector<Waveform> loaded;
    for (uint32_t t = 0; t < tick_count; ++t) {
      for (int ch = 0; ch < kSccChannels; ++ch) {
        if (random() % 3 != 0) continue;
        Waveform w = numbered_wave(int(random() % pool));
        // Flips the lowest bit of the last byte in about one load of five, giving near twins that
        // differ nowhere else.
        if (random() % 5 == 0) w[31] ^= 1;
        log.load(t, ch, w);
        loaded.push_back(w);
      }
    }
    auto waves = new_tables();
    collect_waveforms(log.ticks, *waves);
    const std::vector<Waveform> expected = reference_collection(log.ticks);
    ASSERT_EQ(waves->wave_count, int(expected.size())) << round;
    for (int i = 0; i < waves->wave_count; ++i) ASSERT_EQ(waves->wave_table[i], expected[i]);
    // Samples every third load. A waveform that no longer fitted is included too, and then both
    // searches must answer -1.
    for (std::size_t i = 0; i < loaded.size(); i += 3) {
      ASSERT_EQ(wave_lookup(*waves, loaded[i].data()), reference_lookup(*waves, loaded[i]));
    }
    // Scaling makes some entries equal; the first of them must answer.
    scale_waveforms(*waves, 8);
    for (int i = 0; i < waves->wave_count; ++i) {
      ASSERT_EQ(wave_lookup(*waves, waves->wave_table[i].data()),
                reference_lookup(*waves, waves->wave_table[i]));
    }
  }
}

TEST(WaveScalingTest, FactorsOfTheLevels) {
  struct Case {
    int level;
    int in;
    int out;
  };
  // Samples are signed and small ones do not round alike: 1 falls to 0 while -1 stays -1. At level
  // 1, -128 gives the same -118 as -127.
  const std::vector<Case> cases = {
      {1, 127, 118},  {1, 100, 93},    {1, 1, 0},       {1, 0, 0},    {1, -1, -1},
      {1, -100, -93}, {1, -127, -118}, {1, -128, -118}, {8, 127, 59}, {8, -128, -59},
      {8, -1, -1},    {4, 64, 46},     {4, -65, -47},
  };
  for (const Case& c : cases) {
    auto waves = new_tables();
    // Bytes are stored unsigned, so -100 goes in as 156 and the result is cast back to int8_t
    // before the comparison.
    waves->wave_table[0].fill(uint8_t(c.in));
    waves->wave_count = 1;
    scale_waveforms(*waves, c.level);
    EXPECT_EQ(int8_t(waves->wave_table[0][17]), c.out) << c.level << " " << c.in;
  }
}

TEST(WaveScalingTest, OnlyLevelsOneToEightAndOnlyUsedEntries) {
  // The levels just outside the valid range must leave the table untouched.
  for (int level : {0, 9}) {
    auto waves = new_tables();
    waves->wave_table[0].fill(100);
    waves->wave_count = 1;
    scale_waveforms(*waves, level);
    EXPECT_EQ(waves->wave_table[0][0], 100) << level;
  }
  auto waves = new_tables();
  waves->wave_table[0].fill(100);
  waves->wave_table[1].fill(100);
  // The second entry is filled but not counted, so it must keep its 100 while the first becomes
  // 93.
  waves->wave_count = 1;
  scale_waveforms(*waves, 1);
  EXPECT_EQ(waves->wave_table[0][0], 93);
  EXPECT_EQ(waves->wave_table[1][0], 100);
}

TEST(WaveScalingTest, LookupFindsScaledContent) {
  WaveTicks log(2);
  Waveform loud;
  loud.fill(127);
  Waveform quieter = loud;
  quieter[5] = 126;  // scales to 117, so the two entries stay apart
  log.load(0, 0, loud);
  log.load(1, 0, quieter);
  auto waves = new_tables();
  collect_waveforms(log.ticks, *waves);
  scale_waveforms(*waves, 1);
  Waveform scaled;
  scaled.fill(118);
  EXPECT_EQ(wave_lookup(*waves, scaled.data()), 0);
  scaled[5] = 117;
  EXPECT_EQ(wave_lookup(*waves, scaled.data()), 1);
  // The loud waveform was an entry before scaling. Finding it now would mean that the search still
  // relied on the old contents.
  EXPECT_EQ(wave_lookup(*waves, loud.data()), -1);
}

}  // namespace
}  // namespace convzbl::testing
