#pragma once
// Turns the arguments into run settings.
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

}  // namespace convzbl
