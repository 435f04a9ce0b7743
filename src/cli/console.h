#pragma once
// Messages of a run go to standard output, each line flushed as it ends, so they interleave
// correctly with anything else writing to the same terminal or pipe.

#include <string_view>

namespace convzbl {

void print_line(std::string_view line);

// A diagnostic for the user on standard error, after the program's name: "convzbl: LINE".
void print_diagnostic(std::string_view program, std::string_view line);

}  // namespace convzbl
