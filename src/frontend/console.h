#pragma once
// Messages of a run go to standard output, each line flushed as it ends, so they interleave
// correctly with anything else writing to the same terminal or pipe.

#include <string_view>

namespace convzbl {

void print_line(std::string_view line);

}  // namespace convzbl
