#pragma once
// Seeded random songs for the round-trip tests: small (a few positions of a few hundred
// ticks) but using every kind of event field, command and macro the replay knows, the ten
// waveform effects, kit samples of every playback kind, noise, envelope, markers, speed
// changes and loops, with a random set of convzbl options to convert them under.
//
//   const RandomSong r = random_song(seed, RandomSongMode::song);
//   EXPECT_TRUE(plays_as_song(r.song, &r.kit, r.args));
//
// The same seed always gives the same song, kit and options.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/kit_builder.h"
#include "demos/song_builder.h"

namespace convzbl::testing {

using namespace convzbl::demos;

enum class RandomSongMode { song, effects };

struct RandomSong {
  SongDescription song;
  KitDescription kit;
  std::vector<std::string> args;  // as for convzbl: "random.sng", "random.smp", options
};

RandomSong random_song(uint32_t seed, RandomSongMode mode);

}  // namespace convzbl::testing
