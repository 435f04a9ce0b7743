/*
 * Builds the help text as a list of lines: a fixed heading, then one formatted line for each entry
 * of a constant table, in table order. A new option needs only a new table entry to appear in the
 * help.
 */
#include "cli/convert_usage.h"

#include <cstdio>

namespace convzbl {

namespace {

struct OptionHelp {
  const char* syntax;
  const char* effect;
};

constexpr OptionHelp kOptions[] = {
    {"-2", "cut every position in two halves (the restart position is doubled to match)"},
    {"-e", "export all 16 samples of the kit, not only the ones the song used"},
    {"-iDIGITS", "each hex digit marks a sample as an instrument sample (not exported)"},
    {"-m", "place the waveforms at the phase address, the song data directly behind them"},
    {"-oDIGITS", "each hex digit marks a sample as played on the fly"},
    {"-pHHHH", "phase address, exactly four hex digits (4000h when not given)"},
    {"-q", "reorder the waveforms for more steps to a neighbour; write every waveform"},
    {"-r", "write the replay trace report ahead of the module"},
    {"-vSP", "reduce volumes: S = SCC level, P = PSG level, each 0-8 (-v alone: 3 and 3)"},
    {"-x", "sound-effect mode: one SCC and one PSG effect a position; no sample files"},
    {"--help, -h", "show this text and exit (first argument only)"},
    {"--version", "show the version and exit (first argument only)"},
};

}  // namespace

std::vector<std::string> convert_usage() {
  std::vector<std::string> lines = {
      "Usage: convzbl songfile [samplekitfile] [arguments]",
      "",
      "Writes songfile.i and, for the samples the song uses, KIT.sam0 and on beside the kit.",
      "Options take their values directly behind the letter, without a blank.",
      "",
      "Options:"};
  for (const OptionHelp& option : kOptions) {
    // The buffer holds 159 characters and snprintf cuts anything longer without a sign. Indent,
    // padded syntax and blank take 15 of them, which leaves 144 for an effect. The padding aligns
    // the effects as long as a syntax has at most 12 characters; "--help, -h" has 10.
    char text[160];
    std::snprintf(text, sizeof text, "  %-12s %s", option.syntax, option.effect);
    lines.push_back(text);
  }
  return lines;
}

}  // namespace convzbl
