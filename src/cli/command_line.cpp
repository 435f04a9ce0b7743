#include "cli/command_line.h"

namespace convzbl {

namespace {

// 0..15, or -1 for a character that is not a hex digit.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void mark_samples(const std::string& text, std::array<bool, 16>& set) {
  for (char c : text) {
    const int digit = hex_digit(c);
    if (digit >= 0) set[digit] = true;
  }
}

// Exactly four characters are looked at; a shorter text keeps none of its digits.
uint32_t phase_address(const std::string& text) {
  if (text.size() < 4) return 0x4000;
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_digit(text[i]);
    value = value * 16 + static_cast<uint32_t>(digit < 0 ? 0 : digit);
  }
  return value;
}

int reduction_level(char c) {
  return c >= '0' && c <= '8' ? c - '0' : 3;
}

void apply_option(const std::string& arg, RunSettings& settings) {
  if (arg.size() < 2) return;  // a lone '-'
  const std::string text = arg.substr(2);
  switch (arg[1]) {
    case '2':
      settings.halve_positions = true;
      break;
    case 'e':
      settings.export_all = true;
      break;
    case 'i':
      mark_samples(text, settings.instrument_samples);
      break;
    case 'm':
      settings.waves_ahead = true;
      break;
    case 'o':
      mark_samples(text, settings.on_the_fly);
      break;
    case 'p':
      settings.phase_address = phase_address(text);
      break;
    case 'q':
      settings.wave_optimisation = true;
      break;
    case 'r':
      settings.trace_report = true;
      break;
    case 'v':
      settings.volume_reduction = true;
      // Both levels come from two characters; with fewer, both fall back to 3.
      settings.scc_level = text.size() < 2 ? 3 : reduction_level(text[0]);
      settings.psg_level = text.size() < 2 ? 3 : reduction_level(text[1]);
      break;
    case 'x':
      settings.sfx_mode = true;
      settings.instrument_samples.fill(true);
      break;
    default:
      break;
  }
}

}  // namespace

RunSettings parse_command_line(const std::vector<std::string>& args) {
  RunSettings settings;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (i == 0) {
      settings.song_file = arg;
    } else if (!arg.empty() && arg[0] == '-') {
      apply_option(arg, settings);
    } else if (i == 1) {
      settings.kit_file = arg;
    }
  }
  return settings;
}

}  // namespace convzbl
