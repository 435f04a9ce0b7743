#include "conversion/file_names.h"

#include "files/file_system.h"

namespace convzbl {

std::string output_file_name(const std::string& song_file) {
  return song_file + ".i";
}

namespace {

// The length of a "./" or "../" step at `at`, or 0 when none starts there; the separator is
// the system's own.
std::size_t relative_step(const std::string& path, std::size_t at) {
  std::size_t dots = 0;
  while (dots < 2 && at + dots < path.size() && path[at + dots] == '.') ++dots;
  if (dots == 0 || at + dots >= path.size() || !is_path_separator(path[at + dots])) return 0;
  return dots + 1;
}

}  // namespace

std::string kit_base_name(const std::string& kit_file) {
  std::size_t from = 0;
  while (const std::size_t step = relative_step(kit_file, from)) from += step;
  return kit_file.substr(0, kit_file.find('.', from));
}

std::string sample_file_name(const std::string& kit_base, int sample) {
  return kit_base + ".sam" + "0123456789abcdef"[sample & 15];
}

}  // namespace convzbl
