// convzbl: converts a tracker song into an assembler module for the replay routine.

#include <string>
#include <vector>

#include "cli/convert_program.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  convzbl::write_standard_streams_as_bytes();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return convzbl::run_convert(args);
}
