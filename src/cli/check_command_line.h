#pragma once
// The command line of zblcheck: its own long options ("--name", a value as the next
// argument when the option takes one) may stand anywhere; every other argument is kept, in
// order, for the converter's own command-line reader.
//
// An option is one row of kCheckOptions; the run asks for it by name:
//
//   {"--vgm", "FILE", "also write the decoded module as a VGM file"},
//
//   if (const std::string* file = options.value("--vgm")) ...

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace convzbl {

struct CheckOption {
  const char* name;        // "--module"
  const char* value_name;  // "FILE" when the option takes a value, nullptr for a switch
  const char* help;        // one line for --help
};

std::span<const CheckOption> check_options();

struct CheckCommandLine {
  std::vector<std::string> converter_args;    // read as convzbl reads its arguments
  std::map<std::string, std::string> values;  // option name -> value ("" for a switch)

  const std::string* value(std::string_view name) const;
  bool has(std::string_view name) const { return value(name) != nullptr; }
};

// Fails on an unknown long option, an option given twice, or one whose value is missing.
Status parse_check_command_line(const std::vector<std::string>& args, CheckCommandLine& line);

// The usage text of --help, one string per line.
std::vector<std::string> check_usage();

}  // namespace convzbl
