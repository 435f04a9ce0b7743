// zblcheck: proves that a module converted from a song plays what the song plays.

#include <string>
#include <vector>

#include "cli/check_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return convzbl::run_check(args);
}
