// Writes the benchmark songs and the kit they play into a directory (created when missing):
//   make_bench_songs <directory>   ->   busy.sng (256 positions), traced.sng (90 positions),
//                                       waveorder.sng, busy.smp
// tools/module_checksums.sh converts them to compare modules between builds.

#include <cstdio>
#include <string>

#include "support/bench_songs.h"
#include "support/first_light_song.h"
#include "support/song_files.h"

int main(int argc, char** argv) {
  using namespace convzbl::testing;
  if (argc != 2) {
    std::printf("Usage: make_bench_songs <directory>\n");
    return 1;
  }
  const std::string error =
      write_song_files(argv[1], {{"busy.sng", build_song(busy_song(kBusyPositions))},
                                 {"traced.sng", build_song(busy_song(kTracedBusyPositions))},
                                 {"waveorder.sng", build_song(reordering_song())},
                                 {"busy.smp", build_kit(first_light_kit())}});
  if (!error.empty()) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  std::printf("Wrote busy.sng, traced.sng, waveorder.sng and busy.smp in %s\n", argv[1]);
  return 0;
}
