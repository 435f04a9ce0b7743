/*
 * Gives a test its own folder under the system's temporary one, deletes it with the TempDir
 * object, and moves whole files to and from byte vectors. The file helpers report no failure: a
 * file that cannot be opened reads as empty.
 */
#include "support/temp_dir.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace convzbl::testing {

// A random name that is taken already is tried again, as mkdtemp would; not every system has
// mkdtemp.
TempDir::TempDir() {
  std::random_device random;
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "convzbl-%08x", static_cast<unsigned>(random()));
    std::error_code error;
    // For a folder that exists already this returns false with no error set, so the loop draws
    // another name. A real error, such as a missing parent, throws at once.
    if (std::filesystem::create_directory(folder / name, error)) {
      path_ = folder / name;
      return;
    }
    if (error) throw std::runtime_error("cannot make a temporary folder: " + error.message());
  }
  throw std::runtime_error("cannot make a temporary folder: every name is taken");
}

TempDir::~TempDir() {
  // Takes the error of a failed deletion, which would otherwise be thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace convzbl::testing
