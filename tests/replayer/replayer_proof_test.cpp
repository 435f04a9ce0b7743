// The Z80 replay routine proven on an emulated Z80: converted songs and effect banks played
// by the routine give, after every tick, the registers the decoder's chip frames hold.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "demos/demo_effects.h"
#include "demos/demo_song.h"
#include "demos/first_light_song.h"
#include "replayer/converted_song.h"
#include "replayer/replayer_run.h"
#include "support/bench_songs.h"
#include "support/random_song.h"
#include "support/round_trip.h"

namespace convzbl::testing {
namespace {

using namespace convzbl::demos;

std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += arg + " ";
  return text;
}

// Counts of what ran, so a suite that skips most of its songs fails.
struct Tally {
  int run = 0, skipped = 0;
};

// Every effect of a bank, or the song, on the routine: ok or the first difference.
::testing::AssertionResult replays(const Converted& c, Tally& tally) {
  const bool bank = c.outcome.image.module_name == "sfx0";
  std::vector<ReplayProof> proofs;
  if (!bank) {
    proofs.push_back(replay_song(c.outcome.image, c.samples, song_chip_frames(c.outcome.song)));
  }
  for (const bool scc : {true, false}) {
    const auto& effects = scc ? c.outcome.effects.scc : c.outcome.effects.psg;
    for (std::size_t j = 0; bank && j < effects.size(); ++j) {
      proofs.push_back(replay_effect(c.outcome.image, c.outcome.effects, scc, int(j)));
      if (proofs.back().verdict == ReplayVerdict::differs) {
        proofs.back().message =
            std::string(scc ? "nc" : "ny") + std::to_string(j) + ", " + proofs.back().message;
      }
    }
  }
  for (const ReplayProof& proof : proofs) {
    if (proof.verdict == ReplayVerdict::does_not_fit) {
      ++tally.skipped;
      continue;
    }
    ++tally.run;
    if (proof.verdict == ReplayVerdict::differs) {
      return ::testing::AssertionFailure() << proof.message;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(ReplayerProof, DemosUnderOptionSets) {
  const std::vector<std::vector<std::string>>& option_sets = round_trip_option_sets();
  const std::vector<std::pair<SongDescription, KitDescription>> songs = {
      {first_light_song(), first_light_kit()}, {demo_song(), demo_kit()}};
  Tally tally;
  for (const auto& [song, kit] : songs) {
    std::vector<std::vector<std::string>> sets = option_sets;
    sets.push_back({"-i1"});  // the README's conversion: the sung pad as an instrument sample
    for (const auto& options : sets) {
      std::vector<std::string> args = {"demo.sng", "demo.smp"};
      args.insert(args.end(), options.begin(), options.end());
      Converted c;
      ASSERT_TRUE(convert(song, &kit, args, c)) << joined(args);
      EXPECT_TRUE(replays(c, tally)) << song.title << ": " << joined(args);
    }
  }
  for (const auto& options : option_sets) {
    std::vector<std::string> args = {"effects.sng", "-x"};
    args.insert(args.end(), options.begin(), options.end());
    Converted c;
    ASSERT_TRUE(convert(effects_song(), nullptr, args, c)) << joined(args);
    EXPECT_TRUE(replays(c, tally)) << joined(args);
  }
  EXPECT_EQ(tally.skipped, 0);
}

TEST(ReplayerProof, BenchmarkSongsShortened) {
  const KitDescription kit = first_light_kit();
  SongDescription reordering = reordering_song();
  reordering.stop_position = reordering.loop_end_position = 1;
  const std::vector<std::tuple<SongDescription, const KitDescription*, std::vector<std::string>>>
      songs = {{busy_song(3), &kit, {"busy.sng", "busy.smp"}},
               {busy_song(2), &kit, {"busy.sng", "busy.smp", "-2", "-q", "-v"}},
               {cycling_song(2), &kit, {"cycling.sng", "cycling.smp"}},
               {reordering, nullptr, {"order.sng", "-q"}}};
  Tally tally;
  for (const auto& [song, song_kit, args] : songs) {
    Converted c;
    ASSERT_TRUE(convert(song, song_kit, args, c)) << joined(args);
    EXPECT_TRUE(replays(c, tally)) << joined(args);
  }
  EXPECT_EQ(tally.skipped, 0);
}

// Positions whose lengths sit at the edges of the routine's tick counter: a low byte that
// starts at 0 (256, 512 and 1024 ticks), one tick past or short of a round of 256, and
// positions of a single tick, one after another and around a long one.
TEST(ReplayerProof, PositionLengthsAtTheCounterEdges) {
  struct Case {
    uint8_t speed;
    std::vector<uint32_t> rows;     // a pattern of this many rows for each position in turn
    std::vector<uint32_t> lengths;  // the positions' ticks that gives
  };
  const std::vector<Case> cases = {{0x44, {64, 1, 65, 128, 63}, {256, 4, 260, 512, 252}},
                                   {0x88, {128, 2}, {1024, 16}},
                                   {0x11, {1, 1, 255, 1}, {1, 1, 255, 1}}};
  const KitDescription kit = first_light_kit();
  Tally tally;
  for (const Case& c : cases) {
    SongDescription song = busy_song(int(c.rows.size()));
    song.speed = c.speed;
    for (std::size_t p = 0; p < c.rows.size(); ++p) {
      Pattern& pattern = song.pattern(int(p));
      pattern.row_count = c.rows[p];
      for (auto& [channel, track] : pattern.tracks) {
        std::erase_if(track, [&](const Event& e) { return uint32_t(e.row) >= c.rows[p]; });
      }
      song.positions[p] = uint8_t(p);
    }
    Converted converted;
    ASSERT_TRUE(convert(song, &kit, {"edges.sng", "edges.smp"}, converted));
    // The module's positions have the lengths meant, so the edges are the ones played.
    const SongStreams& played = converted.outcome.song;
    std::vector<uint32_t> lengths;
    for (std::size_t p = 0; p < played.position_ticks.size(); ++p) {
      const uint32_t end = p + 1 < played.position_ticks.size() ? played.position_ticks[p + 1]
                                                                : uint32_t(played.ticks.size());
      lengths.push_back(end - played.position_ticks[p]);
    }
    EXPECT_EQ(lengths, c.lengths) << "speed " << int(c.speed);
    EXPECT_TRUE(replays(converted, tally)) << "speed " << int(c.speed);
  }
  EXPECT_EQ(tally.skipped, 0);
}

void run_random_songs(RandomSongMode mode, uint32_t first_seed, int count) {
  Tally tally;
  for (int i = 0; i < count; ++i) {
    const uint32_t seed = first_seed + uint32_t(i);
    const RandomSong r = random_song(seed, mode);
    Converted c;
    // Songs the converter does not take, or whose module the checker refuses, prove nothing here.
    if (!convert(r.song, r.kit.samples.empty() ? nullptr : &r.kit, r.args, c)) continue;
    EXPECT_TRUE(replays(c, tally)) << "seed " << seed << ": " << joined(r.args);
  }
  EXPECT_GT(tally.run, 0);
  EXPECT_LE(tally.skipped * 10, tally.run) << tally.skipped << " skipped";
  std::printf("random %s: %d run, %d skipped\n", mode == RandomSongMode::song ? "songs" : "banks",
              tally.run, tally.skipped);
}

TEST(ReplayerProof, RandomSongs) {
  run_random_songs(RandomSongMode::song, 1, 300);
}

TEST(ReplayerProof, RandomEffectBanks) {
  run_random_songs(RandomSongMode::effects, 100001, 120);
}

// A game's use: effects started while the demo song plays take their channel and give it
// back, and the song's other channels never notice.
TEST(ReplayerProof, EffectsOverTheDemoSong) {
  const KitDescription kit = demo_kit();
  Converted song, bank;
  ASSERT_TRUE(convert(demo_song(), &kit, {"demo.sng", "demo.smp"}, song));
  ASSERT_TRUE(convert(effects_song(), nullptr, {"effects.sng", "-x"}, bank));
  const ChipFrames frames = song_chip_frames(song.outcome.song);
  int run = 0;
  for (const bool scc : {true, false}) {
    const auto& effects = scc ? bank.outcome.effects.scc : bank.outcome.effects.psg;
    for (std::size_t j = 0; j < effects.size(); ++j) {
      // Started where the song's own channel is busy, so the hand-back is seen.
      const ReplayProof proof =
          replay_effect_over_song(song.outcome.image, song.samples, frames, bank.outcome.image,
                                  bank.outcome.effects, scc, int(j), 200 + 37 * uint32_t(j));
      ASSERT_NE(proof.verdict, ReplayVerdict::does_not_fit) << proof.message;
      ++run;
      EXPECT_EQ(proof.verdict, ReplayVerdict::matches)
          << (scc ? "nc" : "ny") << j << ": " << proof.message;
    }
  }
  EXPECT_GE(run, 4);
}

}  // namespace
}  // namespace convzbl::testing
