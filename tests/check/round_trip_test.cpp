// The proof on whole songs: converted in-process, decoded, compared tick by tick.

#include "support/round_trip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "demos/demo_effects.h"
#include "demos/demo_song.h"
#include "demos/first_light_song.h"
#include "support/bench_songs.h"
#include "support/random_song.h"
#include "support/run_program.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += arg + " ";
  return text;
}

// The bundled demos and first light, the small song the end-to-end tests take apart.
TEST(RoundTrip, DemoSongsUnderOptionSets) {
  const std::vector<std::vector<std::string>>& option_sets = round_trip_option_sets();
  const std::vector<std::pair<SongDescription, KitDescription>> songs = {
      {first_light_song(), first_light_kit()}, {demo_song(), demo_kit()}};
  for (const auto& [song, kit] : songs) {
    for (const auto& options : option_sets) {
      std::vector<std::string> args = {"demo.sng", "demo.smp"};
      args.insert(args.end(), options.begin(), options.end());
      EXPECT_TRUE(plays_as_song(song, &kit, args)) << song.title << ": " << joined(args);
    }
    // As the README converts it: the sung pad as an instrument sample.
    EXPECT_TRUE(plays_as_song(song, &kit, {"demo.sng", "demo.smp", "-i1"})) << song.title;
  }
  for (const auto& options : option_sets) {
    std::vector<std::string> args = {"effects.sng", "-x"};
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_TRUE(plays_as_song(effects_song(), nullptr, args)) << joined(args);
  }
}

// The chip frames the listening outputs play are the decoded ticks, looping where the module
// loops; an effect bank gives one set of frames per effect, on its one channel.
TEST(RoundTrip, ChipFramesOfSongsAndEffects) {
  const KitDescription kit = demo_kit();
  CheckOutcome song;
  ASSERT_TRUE(plays_as_song(demo_song(), &kit, {"demo.sng", "demo.smp"}, nullptr, &song));
  const ChipFrames frames = song_chip_frames(song.song);
  ASSERT_EQ(frames.frames.size(), song.song.ticks.size());
  ASSERT_TRUE(frames.loop_frame.has_value());
  EXPECT_EQ(*frames.loop_frame, song.song.position_ticks[song.song.loop_position]);
  for (std::size_t t = 0; t < frames.frames.size(); ++t) {
    const ChipFrame& f = frames.frames[t];
    const TickValues& v = song.song.ticks[t];
    EXPECT_EQ(f.scc.volume[3], v.scc[3].volume);
    EXPECT_EQ(f.scc.period[0][0] | (f.scc.period[0][1] << 8), v.scc[0].period);
    EXPECT_EQ(f.ay[9], v.tone[1].volume);
    EXPECT_EQ((f.ay[7] & 1) == 0, (v.tone[0].mixer & 1) != 0);
    EXPECT_EQ(f.ay_shape_written, v.shape_written);
  }

  CheckOutcome bank;
  ASSERT_TRUE(plays_as_song(demo_song(), nullptr, {"demo.sng", "-x"}, nullptr, &bank));
  ASSERT_FALSE(bank.effects.scc.empty());
  const Effect& effect = bank.effects.scc[0];
  const ChipFrames scc = effect_chip_frames(effect, bank.effects.waves, true);
  ASSERT_EQ(scc.frames.size(), effect.ticks.size());
  EXPECT_FALSE(scc.loop_frame.has_value());
  EXPECT_EQ(scc.frames[0].scc.volume[4], effect.ticks[0].volume);
  EXPECT_EQ(scc.frames[0].scc.volume[0], 0);
}

TEST(RoundTrip, BenchmarkSongsShortened) {
  const KitDescription kit = first_light_kit();
  EXPECT_TRUE(plays_as_song(busy_song(3), &kit, {"busy.sng", "busy.smp"}));
  EXPECT_TRUE(plays_as_song(busy_song(2), &kit, {"busy.sng", "busy.smp", "-2", "-q", "-v"}));
  SongDescription reordering = reordering_song();
  reordering.stop_position = reordering.loop_end_position = 1;
  EXPECT_TRUE(plays_as_song(reordering, nullptr, {"order.sng", "-q"}));
}

// Fifteen bits of a reference reach 32 KiB: a longer song data cannot be played.
TEST(RoundTrip, SongDataPast32KiBIsRefused) {
  const KitDescription kit = demo_kit();
  const ::testing::AssertionResult result =
      plays_as_song(busy_song(50), &kit, {"busy.sng", "busy.smp"});
  EXPECT_FALSE(result);
  EXPECT_NE(
      std::string(result.message()).find("more than the 32768 that two-byte references reach"),
      std::string::npos)
      << result.message();
}

// Any byte of a written module changed: the check ends with one line, an error or a verdict,
// and nearly every change is caught. On first light, the small song, so every eleventh item
// stays quick to try.
TEST(RoundTrip, ChangedModuleBytesAreCaughtWithoutHarm) {
  const KitDescription kit = first_light_kit();
  const std::vector<std::string> args = {"demo.sng", "demo.smp"};
  CheckOutcome first;
  ASSERT_TRUE(plays_as_song(first_light_song(), &kit, args, nullptr, &first));
  // The module text again, from a conversion of the same song.
  TempDir dir;
  write_file(dir.file("demo.sng"), build_song(first_light_song()));
  write_file(dir.file("demo.smp"), build_kit(kit));
  ASSERT_EQ(run_program(dir, CONVZBL_BINARY, args).status, 0);
  const WrittenModule written = written_module(dir, args);
  // Byte items of the song data: everything after the ".sd" output line.
  std::vector<std::size_t> items;
  for (std::size_t at = written.text.find(".sd");
       (at = written.text.find("0", at + 1)) != std::string::npos;) {
    if (at + 3 < written.text.size() && written.text[at + 3] == 'h' &&
        (written.text[at - 1] == ' ' || written.text[at - 1] == ',')) {
      items.push_back(at);
    }
  }
  ASSERT_GT(items.size(), 500u);
  int caught = 0, changes = 0;
  for (std::size_t i = 0; i < items.size(); i += 11) {
    WrittenModule changed = written;
    const char digits[] = "0123456789ABCDEF";
    const char old_high = changed.text[items[i] + 1];
    changed.text[items[i] + 1] = digits[(std::strchr(digits, old_high) - digits + 5) % 16];
    ++changes;
    const ::testing::AssertionResult result =
        plays_as_song(first_light_song(), &kit, args, &changed);
    const std::string message = result.message();
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    if (!result) ++caught;
  }
  // A change may fall on a value no tick hears (a period while silent, a rest merged).
  EXPECT_GT(caught, changes * 9 / 10) << caught << " of " << changes;
}

// Seeds are fixed, so a failure names a song that can be rebuilt and studied.
void run_random_songs(RandomSongMode mode, uint32_t first_seed, int count) {
  int converted = 0;
  for (int i = 0; i < count; ++i) {
    const uint32_t seed = first_seed + uint32_t(i);
    const RandomSong r = random_song(seed, mode);
    const ::testing::AssertionResult result =
        plays_as_song(r.song, r.kit.samples.empty() ? nullptr : &r.kit, r.args);
    const std::string message = result.message();
    // Songs beyond what the converter accepts (an over-long segment, say) prove nothing.
    if (message.rfind("conversion:", 0) == 0 || message == "song rejected") continue;
    ++converted;
    EXPECT_TRUE(result) << "seed " << seed << ": " << joined(r.args);
  }
  EXPECT_GT(converted, count * 9 / 10);
}

TEST(RoundTrip, RandomSongs) {
  run_random_songs(RandomSongMode::song, 1, 300);
}

TEST(RoundTrip, RandomEffectBanks) {
  run_random_songs(RandomSongMode::effects, 100001, 120);
}

}  // namespace
}  // namespace convzbl::testing
