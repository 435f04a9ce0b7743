/*
 * Creates the target directory, then writes the given files in order and stops at the first
 * failure, so files written before it stay on disk.
 */
#include "demos/song_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace convzbl::demos {
namespace {

bool write_bytes(const std::filesystem::path& name, const Bytes& bytes) {
  std::FILE* file = std::fopen(name.string().c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered bytes, so a write error may show only here; fclose stands first so
  // the file is closed even after a short write.
  written = std::fclose(file) == 0 && written;
  return written;
}

}  // namespace

std::string write_song_files(const std::string& directory, const std::vector<NamedFile>& files) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return "Cannot create directory " + directory + ": " + error.message();
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path path = std::filesystem::path(directory) / name;
    if (!write_bytes(path, bytes)) return "Cannot write " + path.string();
  }
  return "";
}

}  // namespace convzbl::demos
