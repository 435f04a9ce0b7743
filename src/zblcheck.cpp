// zblcheck: proves that a module converted from a song plays what the song plays.

#include <string>
#include <vector>

#include "cli/check_run.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  convzbl::write_standard_streams_as_bytes();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return convzbl::run_check(args);
}
