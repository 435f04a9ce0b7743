/*
 * Ties a uniquely named directory to an object's lifetime and moves whole files between disk and
 * byte vectors.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace convzbl::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "convzbl-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so the string holds the real directory name
  // only after this call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Passing an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> read_file(const std::string& name) {
  // A file that can't be opened yields an empty vector, the same as an empty file.
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace convzbl::testing
