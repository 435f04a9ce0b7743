/*
 * Runs a binary through the shell inside a test's directory and collects its standard output and
 * exit status.
 */
#include "support/run_program.h"

#include <sys/wait.h>

#include <cstdio>

namespace convzbl::testing {

namespace {

// Inside single quotes only the quote itself is special: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

ProgramRun run_program(const TempDir& dir, const std::string& binary,
                       const std::vector<std::string>& args) {
  // With && a failed cd stops the binary from running elsewhere.
  std::string command = "cd " + shell_quoted(dir.path().string()) + " && " + shell_quoted(binary);
  for (const std::string& arg : args) command += " " + shell_quoted(arg);
  ProgramRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  // pclose waits for the shell, so the output is drained first.
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace convzbl::testing
