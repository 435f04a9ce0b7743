// SCC sample playback: kinds, frames, silence and the rate-scaled period, played through
// the replay with kits from the kit builder.

#include <gtest/gtest.h>

#include <algorithm>

#include "replay/scc/scc_replay_run.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

constexpr uint8_t kPlaySample = 0x7F;

Waveform filled(uint8_t value) {
  Waveform w;
  w.fill(value);
  return w;
}

KitDescription kit_with(int number, Bytes frames) {
  KitDescription kit;
  kit.samples.resize(number);
  kit.samples.push_back(std::move(frames));
  return kit;
}

// A sample of two frames that loops back to its start.
Bytes two_frame_loop() {
  return sample({data_frame(1024, 0x10), data_frame(2048, 0x20), loop_frame(-2 * kDataFrameBytes)});
}

enum class SampleSet { none, instrument, on_the_fly };

RunSettings settings_for(SampleSet set, int number) {
  RunSettings settings;
  if (set == SampleSet::instrument) settings.instrument_samples[number] = true;
  if (set == SampleSet::on_the_fly) settings.on_the_fly[number] = true;
  return settings;
}

// Started without a note, the sample is classified and stopped at once; a later new note
// restarts it from the recalled state.
TEST(SccSamples, StartedWithoutNoteThenRecalledByANewNote) {
  const struct {
    const char* name;
    SampleSet set;
    uint8_t kind_without_note, kind_at_note;
  } cases[] = {{"neither set", SampleSet::none, 1, 2},
               {"on the fly", SampleSet::on_the_fly, 3, 3},
               {"instrument", SampleSet::instrument, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SongDescription song = scc_song(4);
    song.pattern(0).tracks[0] = {masked_event(0, 0xC0, {kPlaySample, 3}), short_event(2, 49)};
    const auto run = play_scc(song, kit_with(3, sample({data_frame(1024, 0x10), end_frame()})),
                              settings_for(c.set, 3));
    EXPECT_EQ(run->sample_events(0).started, 1);
    EXPECT_EQ(run->sample_events(0).stopped, 1);
    EXPECT_EQ(run->sample_tick(0).state, 0);
    EXPECT_EQ(run->sample_tick(0).kind, c.kind_without_note);
    EXPECT_EQ(run->flags(0).wave_loaded, 0);  // the first frame is never read

    EXPECT_EQ(run->sample_events(2).started, 1);
    EXPECT_EQ(run->sample_events(2).stopped, 0);
    EXPECT_EQ(run->sample_tick(2).state, 0x63);
    EXPECT_EQ(run->sample_tick(2).kind, c.kind_at_note);
    EXPECT_EQ(run->wave(2), c.set == SampleSet::instrument ? filled(0x10) : Waveform{});

    // The end frame ends the note without a stopped event.
    EXPECT_EQ(run->sample_tick(3).state, 0);
    EXPECT_EQ(run->sample_events(3).stopped, 0);
    EXPECT_EQ(run->channel(3).note, 0u);
    EXPECT_EQ(run->registers(3).volume[0], 0);
  }
}

TEST(SccSamples, KindTwoBecomesKindOneWhenThePeriodLeavesC4) {
  SongDescription song = scc_song(4);
  song.pattern(0).tracks[0] = {masked_event(0, 0xD0, {kPlaySample, 0, 49}),
                               masked_event(2, 0x10, {0x80 | 51})};
  const auto run = play_scc(song, kit_with(0, two_frame_loop()));
  for (uint32_t t : {0u, 1u}) {
    EXPECT_EQ(run->sample_tick(t).kind, 2);
    EXPECT_EQ(run->period(t), 427u);  // played at its own rate: not rescaled
  }
  EXPECT_EQ(run->sample_tick(2).kind, 1);
  EXPECT_EQ(run->sample_events(2).kind_changed, 1);
  // Note 51 has period register 380; the loop is back on frame 0, rate word 1024.
  EXPECT_EQ(run->period(2), 380u * 614 / 256 + 1);
  EXPECT_EQ(run->sample_events(3).kind_changed, 0);
  EXPECT_EQ(run->period(3), 912u * 2048 / 1024);  // frame 1
  for (uint32_t t = 0; t < 4; ++t) EXPECT_EQ(run->channel(t).wave_load, 0u) << t;
}

// An instrument sample loads each frame into the register, paced by its speed mask 2:
// ticks 1 and 5 have no bit 1 in their tick phase byte.
TEST(SccSamples, InstrumentSampleLoadsFramesAtItsSpeed) {
  SongDescription song = scc_song(8);
  song.pattern(0).tracks[0] = {masked_event(0, 0xF0, {kPlaySample, 0, 0x03, 49})};
  const auto run =
      play_scc(song, kit_with(0, two_frame_loop()), settings_for(SampleSet::instrument, 0));
  const struct {
    uint8_t loaded, fill;
    uint32_t period;
  } expected[] = {{1, 0x10, 1025}, {0, 0x10, 1025}, {1, 0x20, 2050}, {1, 0x10, 1025},
                  {1, 0x20, 2050}, {0, 0x20, 2050}, {1, 0x10, 1025}, {1, 0x20, 2050}};
  for (uint32_t t = 0; t < 8; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(run->sample_tick(t).kind, 0);
    EXPECT_EQ(run->flags(t).wave_loaded, expected[t].loaded);
    EXPECT_EQ(run->channel(t).wave_load, expected[t].loaded ? 17u : 0u);
    EXPECT_EQ(run->wave(t), filled(expected[t].fill));
    // Period 427 and rate 1024: ((427 * 614) / 256 + 1) * 1024 / 1024 = 1025.
    EXPECT_EQ(run->period(t), expected[t].period);
  }
}

TEST(SccSamples, LoopAbove64KiBStaysInItsSample) {
  KitDescription kit;
  kit.samples.push_back(Bytes(65552, 0));  // sample 1 starts above 64 KiB
  kit.samples.push_back(two_frame_loop());
  SongDescription song = scc_song(4);
  song.pattern(0).tracks[0] = {masked_event(0, 0xD0, {kPlaySample, 1, 49})};
  const auto run = play_scc(song, kit, settings_for(SampleSet::instrument, 1));
  const uint8_t fills[] = {0x10, 0x20, 0x10, 0x20};
  for (uint32_t t = 0; t < 4; ++t) EXPECT_EQ(run->wave(t), filled(fills[t])) << t;
}

// The kit's data ends 16 bytes into the frame and the data area 2 bytes later: the rest
// of the frame reads as zeros.
TEST(SccSamples, FrameRunningOffTheDataAreaReadsZeros) {
  constexpr uint32_t kFrameStart = kSampleDataBytes - 20;
  KitDescription kit;
  kit.samples.push_back(Bytes(kFrameStart, 0));
  Bytes frame = data_frame(1024, 0x55);
  frame.resize(18);
  kit.samples.push_back(frame);
  SongDescription song = scc_song(1);
  song.pattern(0).tracks[0] = {masked_event(0, 0xD0, {kPlaySample, 1, 49})};
  const auto run = play_scc(song, kit, settings_for(SampleSet::instrument, 1));
  Waveform expected = filled(0x55);
  std::fill(expected.begin() + 16, expected.end(), 0);
  EXPECT_EQ(run->wave(0), expected);
}

TEST(SccSamples, SampleStopByAnEvent) {
  const struct {
    const char* name;
    Event stop;
    uint8_t started, stopped;
  } cases[] = {
      {"waveform byte", masked_event(2, 0x20, {3}), 0, 1},
      {"p1 = 16", masked_event(2, 0x40, {16}), 0, 1},
      {"instrument", masked_event(2, 0x80, {0x00}), 0, 1},
      // The new note restarts the recalled sample and the waveform byte withdraws that start;
      // the sample still playing from row 0 is stopped with an event, so the module stops it.
      {"restart withdrawn", masked_event(2, 0x30, {3, 49}), 0, 1},
      {"replaced by a new sample", masked_event(2, 0xC0, {kPlaySample, 0}), 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SongDescription song = scc_song(5);
    song.macro(0, 0) = row_macro({{0x00, 0x00, 0x01}}, 0xFD);
    song.pattern(0).tracks[0] = {masked_event(0, 0xD0, {kPlaySample, 0, 49}), c.stop,
                                 short_event(4, 51)};
    const auto run = play_scc(song, kit_with(0, two_frame_loop()));
    EXPECT_EQ(run->sample_events(2).started, c.started);
    EXPECT_EQ(run->sample_events(2).stopped, c.stopped);
    EXPECT_EQ(run->sample_tick(3).state != 0, c.started == 1);
    // A stopped sample is forgotten: the next new note does not bring it back.
    EXPECT_EQ(run->sample_events(4).started, c.started);
  }
}

TEST(SccSamples, WaveSpeedCommandWhileASamplePlays) {
  SongDescription song = scc_song(3);
  song.pattern(0).tracks[0] = {masked_event(0, 0xD0, {kPlaySample, 0, 49}),
                               masked_event(1, 0xC0, {0x1F, 0x03}), masked_event(2, 0x20, {0})};
  const auto run = play_scc(song, kit_with(0, two_frame_loop()));
  EXPECT_EQ(run->sample_events(0).speed_set, 0);
  EXPECT_EQ(run->channel(1).wave_speed, 4u);
  EXPECT_EQ(run->sample_events(1).speed_set, 1);
  EXPECT_EQ(run->sample_events(2).stopped, 1);
}

// When a sample ends, the channel's period goes back to that of the tick before, even if
// this tick's note changed it.
TEST(SccSamples, EndRestoresThePreviousPeriodAndSilences) {
  SongDescription song = scc_song(3);
  song.pattern(0).tracks[0] = {masked_event(0, 0xF1, {kPlaySample, 0, 0x81, 49, 0x0F}),
                               masked_event(1, 0x10, {0x80 | 51})};
  const auto run = play_scc(song, kit_with(0, sample({data_frame(2048, 0x10), end_frame()})));
  EXPECT_EQ(run->sample_tick(0).kind, 1);  // unscaled: never rescaled
  EXPECT_EQ(run->period(0), 427u);
  EXPECT_EQ(run->period(1), 427u);
  EXPECT_EQ(run->registers(1).volume[0], 0);
  EXPECT_EQ(run->channel(1).note, 0u);
  EXPECT_EQ(run->period(2), 427u);
}

}  // namespace
}  // namespace convzbl::testing
