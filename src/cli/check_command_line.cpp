/*
 * Splits the arguments in one pass: long options go into a map by name, the rest into a list for
 * the converter. One table drives the parser and the help text, so a new row is both accepted and
 * shown.
 */
#include "cli/check_command_line.h"

#include <cstdio>

namespace convzbl {

namespace {

constexpr CheckOption kCheckOptions[] = {
    {"--module", "FILE", "decode this module (written earlier) instead of converting anew"},
    {"--binary", nullptr, "also write the binary files the module's output lines name"},
    {"--portable", nullptr, "also write each of those files as plain Z80 source, NAME.asm"},
    {"--vgm", "FILE", "also write what the module plays as a VGM file"},
    {"--wav", "FILE", "also write what the module plays as a WAV preview"},
    {"--rom", "FILE", "also write a cartridge ROM that plays the module on the machine"},
    {"--hz", "50|60", "ticks a second of the VGM and WAV files (60 when not given)"},
    {"--help", nullptr, "show this text and exit"},
    {"--version", nullptr, "show the version and exit"},
};

// Matches the whole name, so "--rom=x" is not found; a value has to be its own argument.
const CheckOption* find_option(std::string_view name) {
  for (const CheckOption& option : kCheckOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

std::span<const CheckOption> check_options() {
  return kCheckOptions;
}

// A switch that was given yields a pointer to an empty string, so test for null, not for
// emptiness. The pointer leads into the map and lasts only while that entry does.
const std::string* CheckCommandLine::value(std::string_view name) const {
  const auto it = values.find(std::string(name));
  return it == values.end() ? nullptr : &it->second;
}

Status parse_check_command_line(const std::vector<std::string>& args, CheckCommandLine& line) {
  line = CheckCommandLine{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Single-dash options such as "-v" and a bare "--" go to the converter.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      line.converter_args.push_back(arg);
      continue;
    }
    const CheckOption* option = find_option(arg);
    if (option == nullptr) return Status::fail("Unknown option " + arg + " (see --help)");
    if (line.has(arg)) return Status::fail("Option " + arg + " given twice");
    std::string value;
    if (option->value_name != nullptr) {
      if (i + 1 == args.size()) {
        return Status::fail("Option " + arg + " needs a " + option->value_name);
      }
      // The next argument is taken whatever it looks like, so "--vgm --rom" names a file "--rom";
      // the increment keeps it from being read again as an option.
      value = args[++i];
    }
    // Switches are stored too, which lets has() catch a second one.
    line.values[arg] = value;
  }
  return Status::ok();
}

std::vector<std::string> check_usage() {
  std::vector<std::string> lines = {
      "Usage: zblcheck songfile [samplekitfile] [convzbl options] [zblcheck options]",
      "",
      "Converts the song as convzbl does with the same options, decodes the module it",
      "writes and compares, tick by tick, what the module plays with what the song plays.",
      "Exit status 0: they match; 1: they differ, or the input is bad.",
      "",
      "Options:"};
  for (const CheckOption& option : kCheckOptions) {
    std::string head = std::string("  ") + option.name;
    if (option.value_name != nullptr) head += std::string(" ") + option.value_name;
    char text[160];
    // Pads the option to 20 columns; a longer one pushes its help text right, and a line past 159
    // characters is cut.
    std::snprintf(text, sizeof text, "%-20s %s", head.c_str(), option.help);
    lines.push_back(text);
  }
  return lines;
}

}  // namespace convzbl
