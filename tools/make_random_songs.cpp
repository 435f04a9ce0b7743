// Writes the random songs of the round-trip tests, and the convzbl command lines they are
// converted with, for comparing the output of two builds song by song:
//   make_random_songs <directory> <count> [first seed]
// gives, for each seed, random-SEED.sng and (when the song plays samples) random-SEED.smp;
// every fifth song's files have a space in their names ("random 15.sng"). runs.txt lists one
// run a line: its arguments separated by tabs, the song and kit names first.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demos/song_files.h"
#include "support/random_song.h"

namespace {

// One in four songs takes the sound-effect path, as in the round-trip tests.
convzbl::testing::RandomSongMode mode_for(uint32_t seed) {
  return seed % 4 == 3 ? convzbl::testing::RandomSongMode::effects
                       : convzbl::testing::RandomSongMode::song;
}

bool read_number(const char* text, unsigned long& number) {
  char* end = nullptr;
  number = std::strtoul(text, &end, 10);
  return *text != '\0' && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  using namespace convzbl::demos;
  using namespace convzbl::testing;
  unsigned long count = 0, first = 1;
  if (argc < 3 || argc > 4 || !read_number(argv[2], count) ||
      (argc == 4 && !read_number(argv[3], first))) {
    std::printf("Usage: make_random_songs <directory> <count> [first seed]\n");
    return 1;
  }
  std::vector<NamedFile> files;
  std::string runs;
  for (unsigned long seed = first; seed < first + count; ++seed) {
    const RandomSong r = random_song(uint32_t(seed), mode_for(uint32_t(seed)));
    const std::string stem =
        std::string(seed % 5 == 0 ? "random " : "random-") + std::to_string(seed);
    std::vector<std::string> args = r.args;
    args[0] = stem + ".sng";
    files.push_back({args[0], build_song(r.song)});
    // The kit, when there is one, is the second argument.
    if (args.size() > 1 && args[1] == "random.smp") {
      args[1] = stem + ".smp";
      files.push_back({args[1], build_kit(r.kit)});
    }
    for (std::size_t i = 0; i < args.size(); ++i) runs += (i == 0 ? "" : "\t") + args[i];
    runs += "\n";
  }
  files.push_back({"runs.txt", Bytes(runs.begin(), runs.end())});
  const std::string error = write_song_files(argv[1], files);
  if (!error.empty()) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  std::printf("Wrote %lu songs and runs.txt to %s\n", count, argv[1]);
  return 0;
}
