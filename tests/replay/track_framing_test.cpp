#include "replay/track_framing.h"

#include <gtest/gtest.h>

#include "replay/replay_run.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

// Note events on tone channel A: the ticks that take a note show when events fire.
TEST(TrackFraming, EventsFireByRowAndDelay) {
  struct Case {
    const char* what;
    uint8_t speed;
    Track track;
    std::vector<uint32_t> fired;
  };
  const Event note = short_event(0, 0x31);
  const std::vector<Case> cases = {
      {"end byte only", 0x11, {}, {}},
      {"short event waits for its row", 0x11, {short_event(2, 0x31)}, {2}},
      {"masked event waits for its row", 0x11, {masked_event(3, 0x10, {0x31})}, {3}},
      // At 0x44 the accumulator reads 0, 50, 100, 150 in the ticks of row 0.
      {"delay 0", 0x44, {delayed_event(0, 0, 0x10, {0x31})}, {0}},
      {"delay 50", 0x44, {delayed_event(0, 50, 0x10, {0x31})}, {2}},
      {"delay 60", 0x44, {delayed_event(0, 60, 0x10, {0x31})}, {3}},
      {"delay 80 reaches the next row", 0x44, {delayed_event(0, 80, 0x10, {0x31})}, {4}},
      {"delay 100 reaches the next row", 0x44, {delayed_event(0, 100, 0x10, {0x31})}, {4}},
      {"delayed event waits for its row", 0x44, {delayed_event(1, 0, 0x10, {0x31})}, {4}},
      {"three events in one row", 0x11, {note, note, note}, {0, 1, 2}},
      {"passed row fires at once", 0x11, {short_event(9, 0x31), short_event(5, 0x32)}, {9, 10}},
      {"passed row skips the delay",
       0x44,
       {note, note, note, note, delayed_event(0, 99, 0x10, {0x31})},
       {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongDescription song = psg_song(12);
    song.speed = c.speed;
    song.pattern(0).tracks[kToneColumn] = c.track;
    auto run = play(song);
    EXPECT_EQ(run->note_ticks(), c.fired);
  }
}

TEST(TrackFraming, EmptyColumnReadsNothing) {
  SongDescription song = psg_song(4);
  song.pattern(0).tracks[kToneColumn + 1] = {short_event(0, 0x31)};
  auto run = play(song);
  EXPECT_TRUE(run->note_ticks(0).empty());
  EXPECT_EQ(run->note_ticks(1), (std::vector<uint32_t>{0}));
}

TEST(TrackFraming, EachPatternStartsItsTracksAtTheBeginning) {
  SongDescription song = psg_song(2);
  song.positions = {0, 0};
  song.stop_position = 1;
  song.pattern(0).tracks[kToneColumn] = {short_event(0, 0x31), short_event(0, 0x31),
                                         short_event(0, 0x31)};
  auto run = play(song);
  // The third event is left over when the pattern ends; the next position starts afresh.
  EXPECT_EQ(run->note_ticks(), (std::vector<uint32_t>{0, 1, 2, 3}));
}

// A column left waiting for a row its pattern never reaches starts the next pattern's
// track at its first event.
TEST(TrackFraming, AWaitDoesNotCarryIntoTheNextPattern) {
  SongDescription song = psg_song(2);
  song.positions = {0, 1};
  song.stop_position = 1;
  song.pattern(0).tracks[kToneColumn] = {short_event(5, 0x31)};
  song.pattern(1).row_count = 2;
  song.pattern(1).tracks[kToneColumn] = {short_event(0, 0x32)};
  auto run = play(song);
  EXPECT_EQ(run->note_ticks(), (std::vector<uint32_t>{2}));
}

// A reserved-form header stores nothing behind it, so the file goes on with the next event.
// Here that is a short event of row 0 whose two bytes read as delay 1 and a field mask, and
// the mask's fields are the bytes behind: readers that take the header as a delayed event
// fire in tick 1, when row 0 has passed.
TEST(TrackFraming, ReservedFormIsReadAsDelayedExceptOnScc) {
  SongDescription song = psg_song(3);
  auto track = [](Bytes tail) { return Track{lone_event(0), raw_event(std::move(tail))}; };
  song.pattern(0).tracks[0] = track({0x01, 0x01, 0x09, 0xFF});            // SCC: volume 9
  song.pattern(0).tracks[kToneColumn] = track({0x01, 0x01, 0x09, 0xFF});  // volume 9
  song.pattern(0).tracks[kNoiseTrack] = track({0x01, 0x40, 0x05, 0xFF});  // noise value 5
  song.pattern(0).tracks[kAmTrack] = track({0x01, 0x60, 0x01, 0x02});     // AM value 0x0102
  song.pattern(0).tracks[kControlTrack] = track({0x01, 0x80, 0x03});      // marker 3
  auto run = play(song);
  ASSERT_EQ(run->ticks.tick_count, 3u);

  EXPECT_EQ(run->tone_flags(0).volume_set, 0);
  EXPECT_EQ(run->tone_flags(1).volume_set, 1);
  EXPECT_EQ(run->tone(1).volume, 9u);
  EXPECT_EQ(run->noise(0).value, 0u);
  EXPECT_EQ(run->noise(1).value, 5u);
  EXPECT_EQ(run->am(1).value, 0x0102u);
  EXPECT_EQ(run->ticks.marker_value_log.at(0), 0);
  EXPECT_EQ(run->ticks.marker_value_log.at(1), 3);
  // The SCC column stays on the header for the rest of the pattern.
  for (uint32_t t = 0; t < 3; ++t) {
    EXPECT_EQ(run->history.scc_flags.at(t)[0].volume_set, 0) << t;
    EXPECT_EQ(run->history.scc_channel.at(t)[0].volume, 0u) << t;
  }
}

}  // namespace
}  // namespace convzbl::testing
