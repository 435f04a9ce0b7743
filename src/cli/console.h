#pragma once
// Messages of a run go to standard output, each line flushed as it ends, so they interleave
// correctly with anything else writing to the same terminal or pipe.

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace convzbl {

void print_line(std::string_view line);

// A diagnostic for the user on standard error, after the program's name: "convzbl: LINE".
void print_diagnostic(std::string_view program, std::string_view line);

// A failed run as the user sees it: the message on standard output, as it always was, then
// the reason on standard error (the message itself where there is no reason), so that a
// reader of either stream learns what went wrong. Returns the exit status, 1.
int report_failure(std::string_view program, const Status& status);

// Each line as "PROGRAM: warning: LINE" on standard error.
void print_warnings(std::string_view program, const std::vector<std::string>& lines);

}  // namespace convzbl
