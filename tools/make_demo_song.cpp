// Writes the demo song, its sample kit and the sound-effect demo into a directory (created
// when missing):
//   make_demo_song <directory>   ->   <directory>/demo.sng, demo.smp, effects.sng

#include <cstdio>
#include <filesystem>
#include <string>

#include "demos/demo_effects.h"
#include "demos/demo_song.h"
#include "demos/song_files.h"

int main(int argc, char** argv) {
  using namespace convzbl::demos;
  if (argc != 2) {
    std::printf("Usage: make_demo_song <directory>\n");
    return 1;
  }
  const std::string error =
      write_song_files(argv[1], {{"demo.sng", build_song(demo_song())},
                                 {"demo.smp", build_kit(demo_kit())},
                                 {"effects.sng", build_song(effects_song())}});
  if (!error.empty()) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path directory = argv[1];
  std::printf("Wrote %s, %s and %s\n", (directory / "demo.sng").string().c_str(),
              (directory / "demo.smp").string().c_str(),
              (directory / "effects.sng").string().c_str());
  return 0;
}
