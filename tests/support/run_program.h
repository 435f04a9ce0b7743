#pragma once
// Runs the built convzbl binary the way a user would, for end-to-end tests:
//
//   TempDir dir;
//   ProgramRun run = run_program(dir, CONVZBL_BINARY, {"song.sng", "kit.smp", "-e"});
//   EXPECT_EQ(run.status, 0);
//   EXPECT_EQ(run.output, "Zembrel SCC+ song converter - v0.55\nOkido!\n");
//
// The program runs with dir as its working directory, so relative names refer to files in
// it. Arguments are passed as given (quoted for the shell); output is standard output, errors
// standard error.

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace convzbl::testing {

struct ProgramRun {
  int status = -1;     // exit status, -1 when the program did not exit normally
  std::string output;  // everything written to standard output
  std::string errors;  // everything written to standard error
};

ProgramRun run_program(const TempDir& dir, const std::string& binary,
                       const std::vector<std::string>& args);

}  // namespace convzbl::testing
