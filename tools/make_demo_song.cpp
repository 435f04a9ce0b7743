// Writes the demo song and its sample kit into a directory (created when missing):
//   make_demo_song <directory>   ->   <directory>/demo.sng, <directory>/demo.smp

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/demo_song.h"
#include "support/song_files.h"

int main(int argc, char** argv) {
  using namespace convzbl::testing;
  if (argc != 2) {
    std::printf("Usage: make_demo_song <directory>\n");
    return 1;
  }
  const std::string error = write_song_files(
      argv[1], {{"demo.sng", build_song(demo_song())}, {"demo.smp", build_kit(demo_kit())}});
  if (!error.empty()) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path directory = argv[1];
  std::printf("Wrote %s and %s\n", (directory / "demo.sng").string().c_str(),
              (directory / "demo.smp").string().c_str());
  return 0;
}
