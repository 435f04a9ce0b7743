// What the comparison counts as a difference, and what it leaves out on purpose.

#include "check/stream_comparison.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace convzbl {
namespace {

// Two songs of two positions of two ticks, equal until `change` edits the module's tick 3.
std::optional<Difference> compare_after(
    const std::function<void(TickValues&, TickValues&)>& change) {
  // Both streams get the same content here, so a difference found later can only come from the
  // edit.
  SongStreams song, module;
  for (SongStreams* s : {&song, &module}) {
    s->ticks.assign(4, TickValues{});
    // Each entry is the tick at which a position starts. Tick 3 therefore lies in position 1, one
    // tick after its start at 2, which is why the messages below say "position 1, tick 1".
    s->position_ticks = {0, 2};
    for (TickValues& t : s->ticks) {
      // A voice holds the number its own stream's table returned for the waveform, so the table
      // has to be filled on both sides.
      for (SccVoice& v : t.scc) v.wave = s->waves.insert(WaveBytes{});
    }
  }
  // The song comes first in both the edit and the comparison. The texts expected below depend on
  // that order, as in "song 0h, module 1ABh".
  change(song.ticks[3], module.ticks[3]);
  return compare_song_streams(song, module);
}

TEST(StreamComparison, DroppedValuesAreNotCompared) {
  const struct {
    const char* name;
    std::function<void(TickValues&, TickValues&)> change;
  } cases[] = {
      {"SCC period while silent", [](TickValues&, TickValues& m) { m.scc[1].period = 0x123; }},
      {"SCC waveform while silent", [](TickValues&, TickValues& m) { m.scc[1].wave = 5; }},
      {"tone period while the tone is off",
       [](TickValues& s, TickValues& m) {
         // Volume and mixer are set alike on both sides, so the channel is not silent and only the
         // period differs. Without the volume this would repeat the silent cases and say nothing
         // about a switched-off tone.
         s.tone[0].volume = m.tone[0].volume = 9;
         s.tone[0].mixer = m.tone[0].mixer = 2;
         m.tone[0].period = 0x300;
       }},
      {"mixer while silent", [](TickValues&, TickValues& m) { m.tone[2].mixer = 3; }},
      {"noise period nobody hears", [](TickValues&, TickValues& m) { m.noise_period = 7; }},
      {"envelope period without envelope mode",
       [](TickValues&, TickValues& m) { m.envelope_period = 0x40; }},
      {"bit 3 of a written shape",
       [](TickValues& s, TickValues& m) {
         s.shape_written = m.shape_written = true;
         // 14 is 1110b and 6 is 0110b, so the two shapes differ in bit 3 alone.
         s.shape = 14;
         m.shape = 6;
       }},
  };
  for (const auto& c : cases) EXPECT_FALSE(compare_after(c.change).has_value()) << c.name;
}

TEST(StreamComparison, HeardValuesAreComparedAndNamed) {
  const struct {
    std::function<void(TickValues&, TickValues&)> change;
    std::string text;
  } cases[] = {
      {[](TickValues& s, TickValues& m) {
         // An equal volume on both sides makes the channel audible. The same kind of period change
         // at volume 0 is dropped in the test above.
         s.scc[2].volume = m.scc[2].volume = 4;
         m.scc[2].period = 0x1AB;
       },
       "Tick 3 (position 1, tick 1): SCC channel 2 period: song 0h, module 1ABh"},
      {[](TickValues&, TickValues& m) { m.scc[4].sample = 3; },
       "Tick 3 (position 1, tick 1): SCC channel 4 sample: song none, module sample 3"},
      {[](TickValues& s, TickValues& m) {
         // Volume 16 puts the channel in envelope mode, so the envelope period counts. The same
         // 40h against 0h goes unreported above, where no channel uses the envelope.
         s.tone[1].volume = m.tone[1].volume = 16;
         s.tone[1].mixer = m.tone[1].mixer = 1;
         m.envelope_period = 0x40;
       },
       "Tick 3 (position 1, tick 1): PSG envelope period: song 0h, module 40h"},
      {[](TickValues&, TickValues& m) { m.marker = 2; },
       "Tick 3 (position 1, tick 1): marker: song 0h, module 2h"},
  };
  for (const auto& c : cases) {
    const std::optional<Difference> d = compare_after(c.change);
    // The next line dereferences the result, so an empty one has to end the test here.
    ASSERT_TRUE(d.has_value()) << c.text;
    EXPECT_EQ(describe(*d), c.text);
  }
}

TEST(StreamComparison, PositionsTicksAndLoopMustAgree) {
  SongStreams song, module;
  song.ticks.assign(4, TickValues{});
  module.ticks.assign(4, TickValues{});
  song.position_ticks = {0, 2};
  // The starts 2 and 3 disagree at index 1, which gives "start of position 1".
  module.position_ticks = {0, 3};
  EXPECT_EQ(compare_song_streams(song, module)->what, "start of position 1");
  // Each step first undoes the previous disagreement, so the name reported can only belong to the
  // new one.
  module.position_ticks = {0, 2};
  module.loop_position = 1;
  EXPECT_EQ(compare_song_streams(song, module)->what, "loop position");
  module.loop_position = 0;
  module.ticks.resize(5);
  EXPECT_EQ(compare_song_streams(song, module)->what, "number of ticks");
}

}  // namespace
}  // namespace convzbl
