/*
 * Checks when rows, positions and songs begin and end, counted in ticks. Except for the tick phase
 * test, which advances a ClockState directly, the tests build a song, run it through play() and
 * read the logs back. Row timing is seen indirectly: with a note on each row, note_ticks() gives
 * the ticks in which rows start. A tick_count shows the song's own end only while it stays below
 * the capacity given to play(), 512 by default; the tests of endless rows and patterns pass a
 * smaller capacity and expect to fill it.
 */
#include "replay/replay_clock.h"

#include <gtest/gtest.h>

#include "replay/replay_run.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

// Four rows with a tone note on each: the ticks that take the notes are the rows' first ticks.
SongDescription four_rows(uint8_t speed) {
  SongDescription song = psg_song(4);
  song.speed = speed;
  song.pattern(0).tracks[kToneColumn] = {short_event(0, 0x31), short_event(1, 0x32),
                                         short_event(2, 0x33), short_event(3, 0x34)};
  return song;
}

TEST(ReplayClock, SpeedNibblesGiveTicksPerRow) {
  struct Case {
    uint8_t speed;
    std::vector<uint32_t> row_starts;
    // Covers the last row, whose length row_starts cannot show: at 0x31 row 3 starts in tick 7 and
    // lasts one tick, giving 8.
    uint32_t ticks;
  };
  const std::vector<Case> cases = {
      {0x00, {0, 1, 2, 3}, 4},                               // 0 plays as 0x11
      {0x11, {0, 1, 2, 3}, 4},     {0x31, {0, 3, 4, 7}, 8},  // even rows 3 ticks, odd rows 1
      {0x64, {0, 6, 10, 16}, 20},                            // increments 34 (6 x 34 = 204) and 50
      {0xF1, {0, 15, 16, 31}, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    auto run = play(four_rows(c.speed));
    EXPECT_EQ(run->note_ticks(), c.row_starts);
    EXPECT_EQ(run->ticks.tick_count, c.ticks);
  }
}

TEST(ReplayClock, SpeedChangeKeepsAccumulatorAndActsInItsTick) {
  struct Case {
    const char* what;
    Event change;
    std::vector<uint32_t> row_starts;
  };
  const std::vector<Case> cases = {
      // At 0x44 the accumulator reads 0, 50, ... in row 0. Read in tick 1: 50 -> 150 -> 250.
      {"second tick of row 0", delayed_event(0, 25, 0x80, {0x22}), {0, 3, 5, 7}},
      // Read in tick 2: 100 -> 200. Resetting the accumulator, or using the new increment only
      // from the next tick, would give row 0 four ticks.
      {"third tick of row 0", delayed_event(0, 50, 0x80, {0x22}), {0, 3, 5, 7}},
      // An odd row takes the low nibble at once: row 1 ends in the tick of the change.
      {"odd row", short_event(1, 0x21), {0, 4, 5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a change, 0x44 would start the rows at 0, 4, 8 and 12. In the odd row case, row 1
    // lasts only tick 4, then row 2 takes the high nibble 2 and fills ticks 5 and 6.
    SongDescription song = four_rows(0x44);
    song.pattern(0).tracks[kControlTrack] = {c.change};
    auto run = play(song);
    EXPECT_EQ(run->note_ticks(), c.row_starts);
  }
}

TEST(ReplayClock, NibbleZeroHoldsTheRowUntilASpeedChange) {
  // Only the low nibble is zero, so row 0 still ends after one tick and row 1 is the one held. A
  // speed byte of 0x00 behaves differently, as both its nibbles play as 1.
  SongDescription song = four_rows(0x10);
  auto held = play(song, 300);
  EXPECT_EQ(held->note_ticks(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(held->ticks.tick_count, 300u);  // the tables' capacity ends the replay

  // The control track is still read while the row is held. The change arrives in row 1's first
  // tick and ends the row there, so row 2 starts in tick 2.
  song.pattern(0).tracks[kControlTrack] = {short_event(1, 0x11)};
  auto released = play(song, 300);
  EXPECT_EQ(released->note_ticks(), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(released->ticks.tick_count, 4u);
}

TEST(ReplayClock, PatternOfZeroRowsNeverEnds) {
  SongDescription song = four_rows(0x11);
  song.pattern(0).row_count = 0;
  auto run = play(song, 200);
  EXPECT_EQ(run->ticks.tick_count, 200u);
  // The notes sound once: rows go on counting past 3 and do not return to row 0 within these 200
  // ticks.
  EXPECT_EQ(run->note_ticks(), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(run->ticks.position_start_log.at(0), 1);
  for (uint32_t t = 1; t < 200; ++t) ASSERT_EQ(run->ticks.position_start_log.at(t), 0) << t;
}

TEST(ReplayClock, PositionsRunFromStartToStopOrLoopEnd) {
  struct Case {
    const char* what;
    uint8_t start, stop, loop_end;
    uint32_t ticks;
  };
  // Position p plays pattern p of p + 1 rows, so the tick count names the positions played.
  const std::vector<Case> cases = {
      {"stop at 2", 0, 2, 0xFF, 1 + 2 + 3},       {"loop end before stop", 0, 3, 1, 1 + 2},
      {"loop end equal to stop", 0, 1, 1, 1 + 2}, {"later start", 2, 3, 0xFF, 3 + 4},
      {"start at the stop", 3, 3, 0xFF, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongDescription song = psg_song(1);
    song.positions = {0, 1, 2, 3};
    for (int p = 0; p < 4; ++p) song.pattern(p).row_count = p + 1;
    song.start_position = c.start;
    song.stop_position = c.stop;
    song.loop_end_position = c.loop_end;
    // The totals leave no room for a jump back to this position: with loop end 1 the song stops
    // after 1 + 2 ticks.
    song.restart_position = 0;
    auto run = play(song);
    EXPECT_EQ(run->ticks.tick_count, c.ticks);
  }
}

TEST(ReplayClock, LastPositionEndsTheSongWhenStopAndLoopEndLieBehind) {
  SongDescription song = psg_song(1);
  // Positions 0 to 254 play the one-row pattern 0. Wrapping from 255 to 0 would therefore play on
  // up to the stop at 10 and add 11 ticks to the expected 4.
  song.positions.assign(256, 0);
  song.positions[255] = 1;
  song.pattern(1).row_count = 3;
  song.start_position = 254;
  song.stop_position = 10;
  song.loop_end_position = 20;
  auto run = play(song);
  EXPECT_EQ(run->ticks.tick_count, 1u + 3u);
}

TEST(ReplayClock, PositionStartMarksFirstTickOfEachPosition) {
  SongDescription song = psg_song(2);
  song.speed = 0x22;
  song.positions = {0, 1};
  song.pattern(1).row_count = 1;
  song.stop_position = 1;
  auto run = play(song);
  ASSERT_EQ(run->ticks.tick_count, 6u);
  // Position 0 has two rows of two ticks, so position 1 starts in tick 4. Tick 2 starts a row but
  // no position and stays 0.
  const std::vector<uint8_t> expected = {1, 0, 0, 0, 1, 0};
  for (uint32_t t = 0; t < 6; ++t) EXPECT_EQ(run->ticks.position_start_log.at(t), expected[t]) << t;
}

TEST(ReplayClock, SongOfOneRowRecordsOneTick) {
  auto run = play(psg_song(1));
  EXPECT_EQ(run->ticks.tick_count, 1u);
  EXPECT_EQ(run->ticks.position_start_log.at(0), 1);
}

TEST(ReplayClock, TickPhaseByteFollowsItsThreeCounters) {
  const uint8_t table[12] = {0x0F, 0x13, 0x2D, 0x07, 0x1B, 0x07,
                             0x2D, 0x13, 0x0F, 0x07, 0x39, 0x07};
  ClockState clock{};
  // The counters have periods 12, 5 and 6, which first coincide at t = 59, so 120 ticks cover the
  // full cycle twice.
  for (uint32_t t = 0; t < 120; ++t) {
    update_tick_phase(clock);
    // The counters advance before the byte is formed, so the first call gives entry 1. At t = 4
    // entry 5 is 0x07, and the 0x40 bit makes it 0x47.
    uint8_t expected = table[(t + 1) % 12];
    if ((t + 1) % 5 == 0) expected |= 0x40;
    if ((t + 1) % 6 == 0) expected |= 0x80;
    ASSERT_EQ(clock.tick_phase, expected) << "tick " << t;
  }
}

TEST(ReplayClock, MarkersAreWrittenInTheTickTheyAreRead) {
  SongDescription song = psg_song(6);
  // The track gives up one event per tick. Both events of row 1 are due in tick 1, so 0x05 is
  // written there and 0x0F waits until tick 2, although that is already row 2.
  song.pattern(0).tracks[kControlTrack] = {short_event(1, 0x05), short_event(1, 0x0F),
                                           masked_event(3, 0x80, {0x07}), short_event(4, 0x00),
                                           delayed_event(5, 0, 0x80, {0x01})};
  auto run = play(song);
  ASSERT_EQ(run->ticks.tick_count, 6u);
  const uint8_t flag[6] = {0, 1, 1, 1, 0, 1};
  const uint8_t value[6] = {0, 5, 15, 7, 0, 1};
  for (uint32_t t = 0; t < 6; ++t) {
    EXPECT_EQ(run->ticks.marker_flag_log.at(t), flag[t]) << t;
    EXPECT_EQ(run->ticks.marker_value_log.at(t), value[t]) << t;
  }
}

TEST(ReplayClock, ControlEventWithEmptyMaskBlocksTheTrackUntilNextPattern) {
  // Both the undelayed and the delayed form of an event must block when their mask names no field.
  for (const Event& blocker : {masked_event(0, 0x00, {}), delayed_event(0, 0, 0x00, {})}) {
    SongDescription song = psg_song(3);
    song.positions = {0, 1};
    song.stop_position = 1;
    song.pattern(1).row_count = 3;
    song.pattern(0).tracks[kControlTrack] = {blocker, short_event(1, 0x05)};
    song.pattern(1).tracks[kControlTrack] = {short_event(0, 0x06)};
    auto run = play(song);
    ASSERT_EQ(run->ticks.tick_count, 6u);
    for (uint32_t t = 0; t < 6; ++t) {
      // Marker 5 would show in tick 1 if the track were still read. Pattern 1 starts in tick 3 and
      // its marker 6 appears, then ticks 4 and 5 read 0 because a marker lasts one tick.
      EXPECT_EQ(run->ticks.marker_value_log.at(t), t == 3 ? 6 : 0) << t;
    }
  }
}

}  // namespace
}  // namespace convzbl::testing
