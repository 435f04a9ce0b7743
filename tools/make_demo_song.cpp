// Writes the demo song and its sample kit into a directory (created when missing):
//   make_demo_song <directory>   ->   <directory>/demo.sng, <directory>/demo.smp

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/demo_song.h"

namespace {

bool write_bytes(const std::filesystem::path& name, const convzbl::testing::Bytes& bytes) {
  std::FILE* file = std::fopen(name.string().c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fclose(file) == 0 && written;
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("Usage: make_demo_song <directory>\n");
    return 1;
  }
  const std::filesystem::path directory = argv[1];
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) {
    std::printf("Cannot create directory %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  const auto song = convzbl::testing::build_song(convzbl::testing::demo_song());
  const auto kit = convzbl::testing::build_kit(convzbl::testing::demo_kit());
  for (const auto& [name, bytes] : {std::pair{"demo.sng", song}, std::pair{"demo.smp", kit}}) {
    if (!write_bytes(directory / name, bytes)) {
      std::printf("Cannot write %s\n", (directory / name).string().c_str());
      return 1;
    }
  }
  std::printf("Wrote %s and %s\n", (directory / "demo.sng").string().c_str(),
              (directory / "demo.smp").string().c_str());
  return 0;
}
