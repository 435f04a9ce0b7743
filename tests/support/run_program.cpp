/*
 * Runs a program through the shell with popen, reading its standard output from the pipe and its
 * standard error from a temporary file once it has ended.
 */
#include "support/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace convzbl::testing {

namespace {

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
    // quote added and the string reopened: it's becomes 'it'\''s'.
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
  ProgramRun run;
  // Standard error goes to a file outside dir, so that the files a test finds there are only
  // the program's.
  char errors_name[] = "/tmp/convzbl-stderr-XXXXXX";
  const int errors_fd = mkstemp(errors_name);
  if (errors_fd < 0) return run;
  // Only the name is needed from here on, as the shell opens the file again for the redirection.
  close(errors_fd);
  std::string command = "cd " + shell_quoted(dir.path().string()) + " && " + shell_quoted(binary);
  for (const std::string& arg : args) command += " " + shell_quoted(arg);
  command += " 2>" + shell_quoted(errors_name);
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe != nullptr) {
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    // pclose waits for the shell to end, so the errors file is complete when it is read below.
    const int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (std::FILE* errors = std::fopen(errors_name, "rb")) {
      while ((got = std::fread(buffer, 1, sizeof buffer, errors)) > 0)
        run.errors.append(buffer, got);
      std::fclose(errors);
    }
  }
  std::remove(errors_name);
  return run;
}

}  // namespace convzbl::testing
