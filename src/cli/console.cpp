/*
 * Writes whole lines to standard output and standard error and flushes after each one; failures
 * and warnings both go through print_diagnostic, which gives them their common prefix.
 */
#include "cli/console.h"

#include <cstdio>

namespace convzbl {

void print_line(std::string_view line) {
  // A string_view need not end in a null byte, so its size bounds the write.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void print_diagnostic(std::string_view program, std::string_view line) {
  std::fwrite(program.data(), 1, program.size(), stderr);
  std::fputs(": ", stderr);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

int report_failure(std::string_view program, const Status& status) {
  print_line(status.message());
  print_diagnostic(program, status.reason().empty() ? status.message() : status.reason());
  return 1;
}

void print_warnings(std::string_view program, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) print_diagnostic(program, "warning: " + line);
}

}  // namespace convzbl
