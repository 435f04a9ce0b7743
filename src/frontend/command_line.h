#pragma once
// Turns the arguments into run settings and derives the file names a run uses.
//
// The first argument is always the song file name, the second the kit file name unless it
// begins with '-'; every later argument beginning with '-' is an option, others are ignored.
// Options never fail: unknown letters, a lone '-' and malformed option text are ignored or
// read with the defaults the option defines.

#include <string>
#include <vector>

#include "song/run_settings.h"

namespace convzbl {

// args are the arguments after the program name.
RunSettings parse_command_line(const std::vector<std::string>& args);

// The song file name with ".i" appended, extension included (tune.sng gives tune.sng.i).
std::string output_file_name(const std::string& song_file);

// The kit file name up to its first '.' (kits.v2/drums.kit gives kits); the whole name when
// it has none. Leading "./" and "../" steps are kept and do not end the name, so
// ./drums.kit gives ./drums rather than an empty name.
std::string kit_base_name(const std::string& kit_file);

// Name of the exported file of sample 0..15: base name, ".sam" and a lower-case hex digit.
std::string sample_file_name(const std::string& kit_base, int sample);

}  // namespace convzbl
