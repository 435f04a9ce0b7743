#include "cli/command_line.h"

#include <cstdio>
#include <string_view>

namespace convzbl {

namespace {

// 0..15, or -1 for a character that is not a hex digit.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool is_option(const std::string& arg) {
  return !arg.empty() && arg[0] == '-';
}

bool is_option_letter(char c) {
  return std::string_view("2eimopqrvx").find(c) != std::string_view::npos;
}

// An argument as the user typed it; an empty one would vanish in a message.
std::string shown(const std::string& arg) {
  return arg.empty() ? "\"\"" : arg;
}

// "'X'", "'X', 'Y'": the characters of a list, for messages.
std::string listed(const std::string& characters) {
  std::string text;
  for (char c : characters) {
    if (!text.empty()) text += ", ";
    text += std::string("'") + c + "'";
  }
  return text;
}

std::string hex4(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04Xh", value & 0xFFFF);
  return text;
}

// Collects the warnings of one argument, each starting with the argument itself.
class ArgumentWarnings {
 public:
  ArgumentWarnings(const std::string& arg, std::vector<std::string>& warnings)
      : arg_(arg), warnings_(warnings) {}
  void add(const std::string& what) const { warnings_.push_back(shown(arg_) + ": " + what); }

 private:
  const std::string& arg_;
  std::vector<std::string>& warnings_;
};

void mark_samples(const std::string& text, std::array<bool, 16>& set,
                  const ArgumentWarnings& warn) {
  std::string skipped;
  for (char c : text) {
    const int digit = hex_digit(c);
    if (digit >= 0) {
      set[digit] = true;
    } else {
      skipped += c;
    }
  }
  if (text.empty()) warn.add("no sample digits follow the letter; no sample is marked");
  if (skipped.size() == 1) warn.add(listed(skipped) + " is not a hex digit, skipped");
  if (skipped.size() > 1) warn.add(listed(skipped) + " are not hex digits, skipped");
}

// Exactly four characters are looked at; a shorter text keeps none of its digits.
uint32_t phase_address(const std::string& text, const ArgumentWarnings& warn) {
  if (text.size() < 4) {
    warn.add(text.empty() ? "no address follows the letter; the phase address is 4000h"
                          : "fewer than four characters; the phase address is 4000h");
    return 0x4000;
  }
  uint32_t value = 0;
  std::string zeros;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_digit(text[i]);
    if (digit < 0) zeros += text[i];
    value = value * 16 + static_cast<uint32_t>(digit < 0 ? 0 : digit);
  }
  if (!zeros.empty()) {
    warn.add(
        listed(zeros) +
        (zeros.size() == 1 ? " is not a hex digit and counts" : " are not hex digits and count") +
        " as 0; the phase address is " + hex4(value));
  }
  if (text.size() > 4) warn.add("\"" + text.substr(4) + "\" after the four digits is ignored");
  return value;
}

int reduction_level(char c) {
  return c >= '0' && c <= '8' ? c - '0' : 3;
}

void reduction_levels(const std::string& text, RunSettings& settings,
                      const ArgumentWarnings& warn) {
  // Both levels come from two characters; with fewer, both fall back to 3. A bare -v is
  // the documented way to ask for those levels, so only a lone digit is worth a warning.
  if (text.size() < 2) {
    settings.scc_level = settings.psg_level = 3;
    if (!text.empty()) warn.add("fewer than two level characters; both levels are 3");
    return;
  }
  settings.scc_level = reduction_level(text[0]);
  settings.psg_level = reduction_level(text[1]);
  const char* names[] = {"SCC", "PSG"};
  for (int i = 0; i < 2; ++i) {
    if (text[i] < '0' || text[i] > '8') {
      warn.add(std::string(names[i]) + " level " + listed(text.substr(i, 1)) +
               " is not 0-8; it counts as 3");
    }
  }
  if (text.size() > 2) warn.add("\"" + text.substr(2) + "\" after the two levels is ignored");
}

// A flag letter reads nothing behind it; text there is most often a second option run on.
void flag_text(char letter, const std::string& text, const ArgumentWarnings& warn) {
  if (text.empty()) return;
  bool all_letters = true;
  for (char c : text) all_letters = all_letters && is_option_letter(c);
  warn.add(std::string("-") + letter + " takes no text; \"" + text + "\" is ignored" +
           (all_letters ? " (each option is an argument of its own)" : ""));
}

// Arguments that look like long options: "--name" is none of convzbl's options, and the
// single-dash spellings of help and version read as letters.
bool long_option(const std::string& arg, RunSettings& settings, const ArgumentWarnings& warn) {
  if (arg == "--help" || arg == "--version") {
    warn.add("asked for only as the first argument; ignored");
    return true;
  }
  if (arg.size() >= 2 && arg[1] == '-') {
    warn.add("not an option (options are '-' and one letter); ignored");
    return true;
  }
  if (arg == "-help") {
    warn.add("unknown option, ignored (help is --help, as the first argument)");
    return true;
  }
  if (arg == "-version") {
    settings.volume_reduction = true;
    settings.scc_level = settings.psg_level = 3;
    warn.add(
        "read as -v with \"ersion\": volume reduction with levels 3 and 3 (the version is "
        "--version, as the first argument)");
    return true;
  }
  return false;
}

void apply_option(const std::string& arg, RunSettings& settings,
                  std::vector<std::string>& warnings) {
  const ArgumentWarnings warn(arg, warnings);
  if (arg.size() < 2) {
    warn.add("a lone '-' is no option; ignored");
    return;
  }
  if (long_option(arg, settings, warn)) return;
  const char letter = arg[1];
  const std::string text = arg.substr(2);
  switch (letter) {
    case '2':
      settings.halve_positions = true;
      flag_text(letter, text, warn);
      break;
    case 'e':
      settings.export_all = true;
      flag_text(letter, text, warn);
      break;
    case 'i':
      mark_samples(text, settings.instrument_samples, warn);
      break;
    case 'm':
      settings.waves_ahead = true;
      flag_text(letter, text, warn);
      break;
    case 'o':
      mark_samples(text, settings.on_the_fly, warn);
      break;
    case 'p':
      settings.phase_address = phase_address(text, warn);
      break;
    case 'q':
      settings.wave_optimisation = true;
      flag_text(letter, text, warn);
      break;
    case 'r':
      settings.trace_report = true;
      flag_text(letter, text, warn);
      break;
    case 'v':
      settings.volume_reduction = true;
      reduction_levels(text, settings, warn);
      break;
    case 'x':
      settings.sfx_mode = true;
      settings.instrument_samples.fill(true);
      flag_text(letter, text, warn);
      break;
    case 'h':
      warn.add("help is asked for only as the first argument; ignored");
      break;
    default: {
      const char lower = letter >= 'A' && letter <= 'Z' ? char(letter - 'A' + 'a') : letter;
      warn.add(std::string("unknown option, ignored") +
               (is_option_letter(lower)
                    ? std::string(" (letters are case-sensitive: -") + lower + "?)"
                    : ""));
      break;
    }
  }
}

// A value typed with a blank after its letter ("-i 1") arrives as a bare argument.
bool takes_value(const std::string& arg) {
  return arg.size() == 2 && arg[0] == '-' &&
         std::string_view("iopv").find(arg[1]) != std::string_view::npos;
}

void ignored_argument(const std::vector<std::string>& args, std::size_t i,
                      std::vector<std::string>& warnings) {
  const ArgumentWarnings warn(args[i], warnings);
  if (takes_value(args[i - 1])) {
    warn.add("ignored: values follow the option letter without a blank (" + args[i - 1] + args[i] +
             ")");
  } else if (i == 2 && is_option(args[1])) {
    warn.add("ignored: the kit file is the second argument, before any option");
  } else {
    warn.add("ignored: not an option, and only the second argument names a kit file");
  }
}

CommandLineRequest request_of(const std::string& first) {
  if (first == "--help" || first == "-h") return CommandLineRequest::help;
  if (first == "--version") return CommandLineRequest::version;
  return CommandLineRequest::convert;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args) {
  CommandLine line;
  // The settings are read all the same, as they always were, for callers that only convert.
  if (!args.empty()) line.request = request_of(args[0]);
  RunSettings& settings = line.settings;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (i == 0) {
      settings.song_file = arg;
    } else if (is_option(arg)) {
      apply_option(arg, settings, line.warnings);
    } else if (i == 1) {
      settings.kit_file = arg;
      if (arg.empty()) ArgumentWarnings(arg, line.warnings).add("an empty name is no kit file");
    } else {
      ignored_argument(args, i, line.warnings);
    }
  }
  return line;
}

RunSettings parse_command_line(const std::vector<std::string>& args) {
  return read_command_line(args).settings;
}

}  // namespace convzbl
