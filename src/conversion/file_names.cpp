#include "conversion/file_names.h"

namespace convzbl {

std::string output_file_name(const std::string& song_file) {
  return song_file + ".i";
}

std::string kit_base_name(const std::string& kit_file) {
  std::size_t from = 0;
  for (;;) {
    if (kit_file.compare(from, 2, "./") == 0) {
      from += 2;
    } else if (kit_file.compare(from, 3, "../") == 0) {
      from += 3;
    } else {
      break;
    }
  }
  return kit_file.substr(0, kit_file.find('.', from));
}

std::string sample_file_name(const std::string& kit_base, int sample) {
  return kit_base + ".sam" + "0123456789abcdef"[sample & 15];
}

}  // namespace convzbl
