#pragma once
// The names of the files a conversion writes, formed from the names of its inputs.

#include <string>

namespace convzbl {

// The song file name with ".i" appended, extension included (tune.sng gives tune.sng.i).
std::string output_file_name(const std::string& song_file);

// The kit file name up to its first '.' (kits.v2/drums.kit gives kits); the whole name when
// it has none. Leading "./" and "../" steps are kept and do not end the name, so
// ./drums.kit gives ./drums rather than an empty name.
std::string kit_base_name(const std::string& kit_file);

// Name of the exported file of sample 0..15: base name, ".sam" and a lower-case hex digit.
std::string sample_file_name(const std::string& kit_base, int sample);

}  // namespace convzbl
