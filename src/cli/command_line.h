#pragma once
// Turns the arguments into run settings, and says which arguments it ignored or read
// otherwise than they look.
//
// The first argument is always the song file name, the second the kit file name unless it
// begins with '-'; every later argument beginning with '-' is an option, others are ignored.
// Options never fail: unknown letters, a lone '-' and malformed option text are ignored or
// read with the defaults the option defines. Each such case leaves one warning line, so that
// the program can tell the user without changing what the arguments mean:
//
//   CommandLine line = read_command_line({"tune.sng", "-v9", "-k"});
//   // line.settings: volume reduction with levels 3 and 3
//   // line.warnings: {"-v9: fewer than two level characters; both levels are 3 ...",
//   //                 "-k: unknown option, ignored"}
//
// "--help" or "-h" and "--version" are requests only as the first argument, where they
// would otherwise name a song file that cannot exist; the settings are read as ever.

#include <string>
#include <vector>

#include "song/run_settings.h"

namespace convzbl {

enum class CommandLineRequest { convert, help, version };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::convert;
  RunSettings settings;
  // One line each, without the program's name or "warning: ", in the order of the arguments.
  std::vector<std::string> warnings;
};

// args are the arguments after the program name.
CommandLine read_command_line(const std::vector<std::string>& args);

// The settings alone, for callers that have no one to warn.
RunSettings parse_command_line(const std::vector<std::string>& args);

}  // namespace convzbl
