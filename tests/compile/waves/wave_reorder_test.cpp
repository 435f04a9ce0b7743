/*
 * Checks how build_wave_lists renumbers waveforms when its optimise flag is set, so that jumps
 * within one continuous sound become steps of one. Each test fills a tick log by hand, collects
 * the waveforms in order of first load, builds the lists and then compares the table order and the
 * encoded bytes. Both have to agree: a moved waveform must show its new number in the lists of
 * every channel that plays it, and in wave_lookup.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "compile/waves/wave_collection.h"
#include "compile/waves/wave_test_ticks.h"

namespace convzbl::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Collecting has to come first, since the lists refer to waveforms by their place in the table it
// fills. A failed status is reported but does not stop the test, so the comparisons after it still
// run.
std::unique_ptr<WaveTables> run_lists(const WaveTicks& log, const PositionTable& positions,
                                      bool optimise) {
  auto waves = std::make_unique<WaveTables>();
  collect_waveforms(log.ticks, *waves);
  const Status status = build_wave_lists(log.ticks, positions, optimise, *waves);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return waves;
}

// Takes the first wave_count entries, so the unused rest of the fixed-size table stays out of the
// comparison.
std::vector<Waveform> table_of(const WaveTables& waves) {
  return {waves.wave_table.begin(), waves.wave_table.begin() + waves.wave_count};
}

std::vector<Waveform> waves_numbered(const std::vector<int>& numbers) {
  std::vector<Waveform> table;
  for (int n : numbers) table.push_back(numbered_wave(n));
  return table;
}

// Channel 0 fixes the table order (waveforms 0, 1, 2) and has no wave macro, so it never
// asks for a change itself. Channel 1, under wave macro 5, plays 0, -, 2, 1, 0: the jump
// from 0 to 2 is what the reordering turns into a step.
std::unique_ptr<WaveTicks> jump_under_one_macro() {
  auto log = std::make_unique<WaveTicks>(5);
  log->load(0, 0, 0);
  log->load(1, 0, 1);
  log->load(0, 1, 0);
  log->load(2, 1, 2);
  log->load(3, 1, 1);
  log->load(4, 1, 0);
  log->set_wave_macro(0, 5, 1, 5);
  return log;
}

// Clears the wave macro on channel 1 for all ticks, so that only the sample can make the sound
// continuous. The state is written from the given tick to the end, so a second call with a later
// tick changes the sample midway.
void use_sample(WaveTicks& log, uint32_t from, uint8_t state) {
  log.set_wave_macro(0, 5, 1, 0);
  for (uint32_t t = from; t < 5; ++t) log.ticks.scc_sample_tick_log.at(t, 1).state = state;
}

TEST(WaveReorderTest, ContinuityDecidesWhetherAJumpBecomesAStep) {
  struct Case {
    const char* name;
    std::function<void(WaveTicks&)> change;
    bool reordered;
  };
  // Each change alters one condition around tick 2, where channel 1 jumps from 0 to 2. The jump
  // may become a step only if the same macro or sample plays on audibly across it, without a
  // restart.
  const std::vector<Case> cases = {
      {"same wave macro", [](WaveTicks&) {}, true},
      {"no wave macro and no sample", [](WaveTicks& log) { log.set_wave_macro(0, 5, 1, 0); },
       false},
      {"wave macro restarted at the jump",
       [](WaveTicks& log) { log.ticks.scc_tick_flags_log.at(2, 1).wave_macro_started = 1; }, false},
      {"effect parameters set at the jump",
       [](WaveTicks& log) { log.ticks.scc_tick_flags_log.at(2, 1).fx_params_set = 1; }, false},
      {"another wave macro at the jump", [](WaveTicks& log) { log.set_wave_macro(2, 5, 1, 6); },
       false},
      {"silent before the jump", [](WaveTicks& log) { log.set_volume(1, 1, 0); }, false},
      {"same sample playing on", [](WaveTicks& log) { use_sample(log, 0, 0x25); }, true},
      {"another sample at the jump",
       [](WaveTicks& log) {
         use_sample(log, 0, 0x25);
         // Overwrites ticks 2 to 4 only, so the state differs between tick 1 and the jump.
         use_sample(log, 2, 0x26);
       },
       false},
      {"sample restarted at the jump",
       [](WaveTicks& log) {
         use_sample(log, 0, 0x25);
         log.ticks.scc_sample_events_log.at(2, 1).started = 1;
       },
       false},
      {"sample stopped at the jump",
       [](WaveTicks& log) {
         use_sample(log, 0, 0x25);
         log.ticks.scc_sample_events_log.at(2, 1).stopped = 1;
       },
       false},
      {"sample kind changed at the jump",
       [](WaveTicks& log) {
         use_sample(log, 0, 0x25);
         log.ticks.scc_sample_events_log.at(2, 1).kind_changed = 1;
       },
       false},
      {"sample of a kind with its own period",
       [](WaveTicks& log) {
         use_sample(log, 0, 0x25);
         // The state stays equal across the jump; the kind alone differs, which is enough to
         // refuse the reordering.
         log.ticks.scc_sample_tick_log.at(2, 1).kind = 1;
       },
       false},
      {"jump target runs to the end",
       [](WaveTicks& log) {
         // No load at ticks 3 and 4: the register keeps the waveform of tick 2.
         for (uint32_t t = 3; t <= 4; ++t) {
           // Both halves are needed: the flag removes the load, and the copy replaces the
           // waveforms that the later loads had left in the registers of these ticks.
           log.ticks.scc_tick_flags_log.at(t, 1).wave_loaded = 0;
           std::memcpy(log.ticks.scc_registers_log.at(t).wave[1],
                       log.ticks.scc_registers_log.at(2).wave[1], kWaveBytes);
         }
       },
       false},
  };
  for (const Case& c : cases) {
    // A fresh log for each case, because the change is made in place.
    auto log = jump_under_one_macro();
    c.change(*log);
    auto waves = run_lists(*log, positions_of({5}), true);
    // This case also plays other waveforms on channel 1, so its expected list differs from the
    // other cases that are not reordered. The std::string makes this compare text and not
    // pointers.
    const bool cut_short = c.name == std::string("jump target runs to the end");
    if (c.reordered) {
      // Waveforms 1 and 2 change places, so channel 1 reads 0, -, 1, 2, 0: two steps in one byte,
      // then a return to the number last set. Channel 0 pays for it, as its step from 0 to 1 is
      // now a jump to 2.
      EXPECT_EQ(table_of(*waves), waves_numbered({0, 2, 1})) << c.name;
      EXPECT_EQ(list_of(*waves, 0), Bytes({0xC0, 0x00, 0xC3, 0x02})) << c.name;
      EXPECT_EQ(list_of(*waves, 1), Bytes({0xC1, 0x00, 0x10, 0xD0})) << c.name;
    } else {
      EXPECT_EQ(table_of(*waves), waves_numbered({0, 1, 2})) << c.name;
      EXPECT_EQ(list_of(*waves, 0), Bytes({0xC0, 0x00, 0x0B})) << c.name;
      // Unchanged numbers need an absolute set for the jump to 2 (C0 02), then 50 for the two
      // steps down to 0.
      EXPECT_EQ(list_of(*waves, 1),
                cut_short ? Bytes({0xC1, 0x00, 0xC2, 0x02}) : Bytes({0xC1, 0x00, 0xC0, 0x02, 0x50}))
          << c.name;
    }
  }
}

TEST(WaveReorderTest, WithoutTheOptionNothingMoves) {
  auto waves = run_lists(*jump_under_one_macro(), positions_of({5}), false);
  EXPECT_EQ(table_of(*waves), waves_numbered({0, 1, 2}));
  EXPECT_EQ(list_of(*waves, 1), Bytes({0xC1, 0x00, 0xC0, 0x02, 0x50}));
}

TEST(WaveReorderTest, MovesARunAndTheWaveformsItJumpedOver) {
  // Channel 1 jumps from 0 to the run 3, 4: they become 1, 2, and 1, 2 become 3, 4.
  WaveTicks log(5);
  for (int t = 0; t < 5; ++t) log.load(t, 0, t);
  log.load(0, 1, 0);
  log.load(1, 1, 3);
  log.load(2, 1, 4);
  // The move from 4 back to 1 is a jump too; after the renumbering it reads 2 to 3, so all three
  // changes fit in the single byte 19 with a wait of 1.
  log.load(3, 1, 1);
  log.set_wave_macro(0, 5, 1, 3);
  auto waves = run_lists(log, positions_of({5}), true);
  EXPECT_EQ(table_of(*waves), waves_numbered({0, 3, 4, 1, 2}));
  EXPECT_EQ(list_of(*waves, 1), Bytes({0xC0, 0x00, 0x19}));
  // Channel 0 loads in the old order and now reads 0, 3, 4, 1, 2, so it needs two more absolute
  // sets.
  EXPECT_EQ(list_of(*waves, 0), Bytes({0xC0, 0x00, 0xC0, 0x03, 0x08, 0xC0, 0x01, 0x08}));
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(1).data()), 3);
}

TEST(WaveReorderTest, LaterPassesWorkOnTheNumbersEarlierOnesGave) {
  // Channel 0 sets the table order 0-3 and never asks for a change. The first pass turns
  // channel 1's 0, 2, 1 into 0, 1, 2 by swapping 1 and 2, so channel 2's 0, 3, -, 2 now reads
  // 0, 3, -, 1; the second pass moves 3 behind 0, and 1, 2 behind it: 3 -> 1, 1 -> 2, 2 -> 3.
  // Then channel 1 reads 0, 2, 3 to the end of the song and channel 2 0, 1, -, 2: no change.
  WaveTicks log(5);
  for (int t = 0; t < 4; ++t) log.load(t, 0, t);
  log.load(0, 1, 0);
  log.load(1, 1, 2);
  log.load(2, 1, 1);
  log.set_wave_macro(0, 5, 1, 3);
  log.load(0, 2, 0);
  log.load(1, 2, 3);
  log.load(3, 2, 2);
  log.set_wave_macro(0, 5, 2, 7);
  auto waves = run_lists(log, positions_of({5}), true);
  // The two passes add up: waveform 1 goes to 2 and then 3, waveform 2 goes to 1 and then back to
  // 2, and waveform 3 moves only in the second pass.
  EXPECT_EQ(table_of(*waves), waves_numbered({0, 3, 2, 1}));
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(3).data()), 1);
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(1).data()), 3);
}

TEST(WaveReorderTest, NumberingThatComesBackEndsTheReordering) {
  // 0, 1, 0, 2, -, 0 under one macro: every pass swaps 1 and 2, so the second pass returns
  // to the first numbering and the reordering stops there.
  WaveTicks log(6);
  log.load(0, 0, 0);
  log.load(1, 0, 1);
  log.load(2, 0, 0);
  log.load(3, 0, 2);
  log.load(5, 0, 0);
  log.set_wave_macro(0, 6, 0, 2);
  auto waves = run_lists(log, positions_of({6}), true);
  EXPECT_EQ(table_of(*waves), waves_numbered({0, 1, 2}));
  // The 0 at tick 2 is both one step down and the number last set; the step (48) is used. The last
  // 0 needs an absolute set, since by then the number last set is 2.
  EXPECT_EQ(list_of(*waves, 0), Bytes({0xC0, 0x00, 0x08, 0x48, 0xC1, 0x02, 0xC0, 0x00}));
}

TEST(WaveReorderTest, PositionsNoWaveformReachesHoldZeros) {
  WaveTicks log(4);
  log.load(0, 0, 50);
  log.set_volume(1, 0, 0);
  log.load(1, 0, 51);  // collected but never heard
  log.load(2, 0, 52);
  // No jump is involved here: with the option on, heard waveforms close up over the unheard one.
  // The count stays 3, so the freed place at the end is filled with zeros.
  auto waves = run_lists(log, positions_of({4}), true);
  const Waveform zeros{};
  EXPECT_EQ(table_of(*waves), std::vector<Waveform>({numbered_wave(50), numbered_wave(52), zeros}));
  EXPECT_EQ(list_of(*waves, 0), Bytes({0xC1, 0x00, 0x09}));
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(52).data()), 1);
  // The zero filler is an ordinary entry to the lookup and is found at 2, while the dropped
  // waveform 51 gives -1.
  EXPECT_EQ(wave_lookup(*waves, zeros.data()), 2);
  EXPECT_EQ(wave_lookup(*waves, numbered_wave(51).data()), -1);
}

}  // namespace
}  // namespace convzbl::testing
