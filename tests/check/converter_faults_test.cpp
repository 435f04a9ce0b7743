// Songs on which the round trip once found a module that does not play what the song plays.
// Each is the smallest song that shows the fault; the comment says what the module did.

#include <gtest/gtest.h>

#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "support/round_trip.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

constexpr uint8_t kPlaySample = 0x7F;  // command 7/7
constexpr uint8_t kWaveSpeed = 0x1F;   // command 7/1
constexpr uint8_t kWaveLink = 0x0F;    // command 7/0

// One pattern per position, `rows` rows at one tick a row; every channel sounds at full
// volume (volume macro 0 of the SCC and of the PSG holds level 15).
SongDescription song_of(int positions, int rows) {
  SongDescription song;
  for (int p = 0; p < positions; ++p) {
    song.positions.push_back(uint8_t(p));
    song.pattern(p).row_count = rows;
  }
  song.stop_position = song.loop_end_position = uint8_t(positions - 1);
  song.waveform(1) = ramp_waveform(-60, 4);
  song.waveform(2) = ramp_waveform(90, -5);
  song.macro(3, 0) = byte_macro({15 << 1}, 0xFF);
  song.macro(7, 0) = byte_macro({15 << 1}, 0xFF);
  return song;
}

KitDescription looping_kit(int samples) {
  KitDescription kit;
  for (int s = 0; s < samples; ++s) {
    kit.samples.push_back(
        sample({data_frame(1024, uint8_t(0x10 + s)), data_frame(1024, uint8_t(0xF0 - s)),
                loop_frame(-2 * kDataFrameBytes)}));
  }
  return kit;
}

TEST(ConverterFaults, ModulesPlayWhatTheSongsPlay) {
  struct Case {
    const char* fault;
    SongDescription song;
    int samples;  // kit samples, 0 for no kit
    std::vector<std::string> options;
  };
  std::vector<Case> cases;
  {
    // A new note restarts the recalled sample and the waveform byte of the same event
    // withdraws that start: the sample playing since row 0 had no stop, so the routine went
    // on playing it.
    Case c{"restart withdrawn", song_of(1, 6), 1, {}};
    c.song.pattern(0).tracks[0] = {masked_event(0, 0xD1, {kPlaySample, 0, 49, 15}),
                                   masked_event(2, 0x30, {3, 49})};
    cases.push_back(c);
  }
  {
    // The waveform loaded while the channel is silent was recorded nowhere when the channel
    // became audible only in the next position: the module played zeros there.
    Case c{"silent load heard in the next position", song_of(2, 3), 0, {}};
    c.song.pattern(0).tracks[0] = {masked_event(0, 0x31, {2, 49, 0})};
    c.song.pattern(1).tracks[0] = {masked_event(0, 0x01, {15})};
    cases.push_back(c);
  }
  {
    // Rows 0-3 play noise only while a slide moves the period: that segment wrote no
    // periods, and the next segment's first period change was a delta from a period the
    // routine never had.
    Case c{"tone after a segment without tone", song_of(1, 8), 0, {}};
    c.song.pattern(0).tracks[5] = {masked_event(0, 0x95, {5, 49, 0x32, 15}),
                                   masked_event(4, 0x88, {3, 5})};
    cases.push_back(c);
  }
  {
    // Command 7/1 with a new note restarts the recalled sample and sets its speed in the
    // same tick: the speed code replaced the start, so the sample never restarted.
    Case c{"start and speed in one tick", song_of(1, 6), 1, {}};
    c.song.pattern(0).tracks[0] = {masked_event(0, 0xD1, {kPlaySample, 0, 49, 15}),
                                   short_event(2, 0), masked_event(3, 0xD0, {kWaveSpeed, 3, 49})};
    cases.push_back(c);
  }
  {
    // An instrument sample (-i1) replaces a sample played from its file: the new start is
    // not written, and without a stop the routine went on playing the old one.
    Case c{"instrument sample replaces a file sample", song_of(1, 6), 2, {"-i1"}};
    c.song.pattern(0).tracks[0] = {masked_event(0, 0xD1, {kPlaySample, 0, 49, 15}),
                                   masked_event(2, 0xC0, {kPlaySample, 1})};
    cases.push_back(c);
  }
  {
    // Channel 1 plays channel 0's waveforms through a wave link; its register changed
    // without its own load flag, so its wave list never named the waveform.
    Case c{"wave link", song_of(1, 4), 0, {}};
    c.song.pattern(0).tracks[1] = {masked_event(0, 0xD1, {kWaveLink, 1, 49, 15})};
    c.song.pattern(0).tracks[0] = {masked_event(1, 0x31, {3, 49, 15})};
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    std::vector<std::string> args = {"fault.sng"};
    const KitDescription kit = looping_kit(c.samples);
    if (c.samples > 0) args.push_back("fault.smp");
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_TRUE(plays_as_song(c.song, c.samples > 0 ? &kit : nullptr, args)) << c.fault;
  }
}

}  // namespace
}  // namespace convzbl::testing
