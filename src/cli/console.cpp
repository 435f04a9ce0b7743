#include "cli/console.h"

#include <cstdio>

namespace convzbl {

void print_line(std::string_view line) {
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

}  // namespace convzbl
