// Writes the benchmark songs and the kit they play into a directory (created when missing):
//   make_bench_songs <directory>   ->   busy.sng (256 positions), traced.sng (90 positions),
//                                       waveorder.sng, busy.smp
//   make_bench_songs <directory> <ticks>...   ->   cycle<ticks>.sng for each length, songs of
//                                       two patterns in turn closest to that many ticks, and
//                                       busy.smp
// tools/module_checksums.sh converts them to compare modules between builds; the
// whole-process table of the benchmarks times convzbl on the cycling songs.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demos/first_light_song.h"
#include "demos/song_files.h"
#include "support/bench_songs.h"

int main(int argc, char** argv) {
  using namespace convzbl;
  using namespace convzbl::testing;
  using namespace convzbl::demos;
  if (argc < 2) {
    std::printf("Usage: make_bench_songs <directory> [ticks...]\n");
    return 1;
  }
  std::vector<NamedFile> files;
  if (argc == 2) {
    files = {{"busy.sng", build_song(busy_song(kBusyPositions))},
             {"traced.sng", build_song(busy_song(kTracedBusyPositions))},
             {"waveorder.sng", build_song(reordering_song())}};
  }
  for (int a = 2; a < argc; ++a) {
    char* end = nullptr;
    const unsigned long ticks = std::strtoul(argv[a], &end, 10);
    if (*argv[a] == '\0' || *end != '\0' || ticks == 0 || ticks > 0x40000) {
      std::printf("Not a tick count from 1 to 262144: %s\n", argv[a]);
      return 1;
    }
    files.push_back({"cycle" + std::string(argv[a]) + ".sng",
                     build_song(cycling_song(cycling_positions_for(uint32_t(ticks))))});
  }
  files.push_back({"busy.smp", build_kit(first_light_kit())});
  const std::string error = write_song_files(argv[1], files);
  if (!error.empty()) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  std::printf("Wrote");
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::printf("%s %s", i == 0 ? "" : (i + 1 == files.size() ? " and" : ","),
                files[i].first.c_str());
  }
  std::printf(" in %s\n", argv[1]);
  return 0;
}
