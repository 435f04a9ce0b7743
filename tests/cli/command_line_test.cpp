/*
 * Checks how program arguments become settings, warnings and a request to convert, show help or
 * show the version. parse_command_line returns the settings alone, while read_command_line returns
 * all three, so the tests pick the one that shows what they need. The file names are plain strings
 * here, and no test creates a file. Nearly all argument lists begin with "song", because the first
 * argument names the song file whatever it looks like, and options are read from the second on.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace convzbl {
namespace {

using Args = std::vector<std::string>;

// The index in the array is the sample number. The result is in ascending order without repeats,
// so -iA3 gives 3, 10 although A was typed first.
std::vector<int> marked(const std::array<bool, 16>& set) {
  std::vector<int> samples;
  for (int i = 0; i < 16; ++i) {
    if (set[i]) samples.push_back(i);
  }
  return samples;
}

// The place of an argument decides its meaning. In "song -r kit" the second argument is an option,
// so there is no kit, and the later "kit" does not fill the gap.
TEST(CommandLine, FirstArgumentIsTheSongAndSecondTheKitUnlessAnOption) {
  struct Case {
    Args args;
    std::string song, kit;
    bool trace;
  };
  const Case cases[] = {
      {{"tune.sng"}, "tune.sng", "", false},
      {{"tune.sng", "kit.smp"}, "tune.sng", "kit.smp", false},
      {{"-x"}, "-x", "", false},                              // never an option
      {{"song", "-r", "kit"}, "song", "", true},              // third argument ignored
      {{"song", "kit", "other", "-r"}, "song", "kit", true},  // later non-options ignored
      {{"", "kit"}, "", "kit", false},
  };
  for (const Case& c : cases) {
    const RunSettings settings = parse_command_line(c.args);
    EXPECT_EQ(settings.song_file, c.song);
    EXPECT_EQ(settings.kit_file, c.kit);
    EXPECT_EQ(settings.trace_report, c.trace);
    // This matters for the case "-x": taken as the song name, it must not also switch on effect
    // mode.
    EXPECT_FALSE(settings.sfx_mode);
  }
}

// A character that is no hex digit counts as 0 but keeps its place, so 12G4 is read as 1204h. With
// fewer than four characters the digits given are dropped and 4000h is used, and a fifth character
// is ignored.
TEST(CommandLine, PhaseAddressTakesExactlyFourCharacters) {
  const std::pair<std::string, uint32_t> cases[] = {
      {"-p", 0x4000},     {"-p12", 0x4000},   {"-p123", 0x4000},   {"-p1234", 0x1234},
      {"-p12G4", 0x1204}, {"-pabCD", 0xABCD}, {"-pFFFF9", 0xFFFF}, {"-p----", 0x0000},
  };
  for (const auto& [option, address] : cases) {
    EXPECT_EQ(parse_command_line({"song", option}).phase_address, address) << option;
  }
  EXPECT_EQ(parse_command_line({"song"}).phase_address, 0x4000u);
  // The last -p decides. Being too short, it brings back the default and does not leave 1234h
  // standing.
  EXPECT_EQ(parse_command_line({"song", "-p1234", "-p12"}).phase_address, 0x4000u);
}

// The first character is the SCC level and the second the PSG level, each from 0 to 8. A bad
// character becomes 3 by itself, so -v-5 gives 3 and 5. A single character is not enough, so -v7
// gives 3 and 3 and its 7 is lost.
TEST(CommandLine, VolumeReductionLevels) {
  struct Case {
    std::string option;
    int scc, psg;
  };
  const Case cases[] = {{"-v", 3, 3},   {"-v7", 3, 3},   {"-v70", 7, 0}, {"-v9a", 3, 3},
                        {"-v88", 8, 8}, {"-v08x", 0, 8}, {"-v-5", 3, 5}};
  for (const Case& c : cases) {
    const RunSettings settings = parse_command_line({"song", c.option});
    EXPECT_TRUE(settings.volume_reduction) << c.option;
    EXPECT_EQ(settings.scc_level, c.scc) << c.option;
    EXPECT_EQ(settings.psg_level, c.psg) << c.option;
  }
  // Without -v the PSG level is 2, not the 3 that a bare -v sets, so the two sets of defaults must
  // stay apart.
  const RunSettings plain = parse_command_line({"song"});
  EXPECT_FALSE(plain.volume_reduction);
  EXPECT_EQ(plain.scc_level, 3);
  EXPECT_EQ(plain.psg_level, 2);
}

TEST(CommandLine, SampleSetsTakeEveryHexDigit) {
  EXPECT_EQ(marked(parse_command_line({"song", "-iA3"}).instrument_samples),
            (std::vector<int>{3, 10}));
  EXPECT_EQ(marked(parse_command_line({"song", "-i"}).instrument_samples), std::vector<int>{});
  // Repeated options add to the set: the first marks 1, and the second adds 2 and 15 and skips the
  // z. The kit name in front does not disturb them.
  EXPECT_EQ(marked(parse_command_line({"song", "kit", "-i1", "-iz2f"}).instrument_samples),
            (std::vector<int>{1, 2, 15}));
  // -o fills a set of its own and leaves the one of -i empty.
  const RunSettings on_the_fly = parse_command_line({"song", "-o0gE"});
  EXPECT_EQ(marked(on_the_fly.on_the_fly), (std::vector<int>{0, 14}));
  EXPECT_EQ(marked(on_the_fly.instrument_samples), std::vector<int>{});

  const RunSettings effects = parse_command_line({"song", "-x"});
  EXPECT_TRUE(effects.sfx_mode);
  // Effect mode marks all sixteen samples without any -i.
  EXPECT_EQ(marked(effects.instrument_samples).size(), 16u);
}

TEST(CommandLine, FlagOptionsAndIgnoredArguments) {
  // One run sets every flag, so this also shows that none of them cancels another.
  const RunSettings flags = parse_command_line({"song", "-2", "-e", "-m", "-q", "-r"});
  EXPECT_TRUE(flags.halve_positions);
  EXPECT_TRUE(flags.export_all);
  EXPECT_TRUE(flags.waves_ahead);
  EXPECT_TRUE(flags.wave_optimisation);
  EXPECT_TRUE(flags.trace_report);

  // Upper-case letters, unknown letters and a lone '-' change nothing; text behind a flag
  // letter is ignored.
  const RunSettings ignored = parse_command_line({"song", "-", "-X", "-V70", "-E", "-z", "-2e"});
  EXPECT_TRUE(ignored.halve_positions);
  EXPECT_FALSE(ignored.export_all);
  EXPECT_FALSE(ignored.volume_reduction);
  EXPECT_FALSE(ignored.sfx_mode);
  // The lone '-' is the second argument, where a kit name would stand, but its dash keeps it from
  // being taken as one.
  EXPECT_EQ(ignored.kit_file, "");
}

// Each argument that is ignored or read otherwise than it looks leaves one line per problem,
// in the order of the arguments; the settings are those the tests above state.
TEST(CommandLine, WarnsOfEveryArgumentItIgnoresOrReadsOtherwise) {
  struct Case {
    Args args;
    std::vector<std::string> warnings;
  };
  // One argument can leave several warnings, as -v9a does for its two levels. A value split off by
  // a blank warns twice: -i has no digits, and the bare 1 is then ignored with a hint to write
  // -i1. Bad characters of one -p, -i or -o are gathered into a single line.
  const Case cases[] = {
      // Clean command lines, the documented bare -v among them.
      {{"song"}, {}},
      {{"song", "kit", "-2", "-e", "-i1A", "-m", "-o0", "-p8000", "-q", "-r", "-v70", "-x"}, {}},
      {{"song", "-v", "-i0123456789abcdefABCDEF"}, {}},
      // Unknown letters and a lone '-'.
      {{"song", "-X", "-k", "-"},
       {"-X: unknown option, ignored (letters are case-sensitive: -x?)",
        "-k: unknown option, ignored", "-: a lone '-' is no option; ignored"}},
      // Values that fall back to a default.
      {{"song", "-v9"}, {"-v9: fewer than two level characters; both levels are 3"}},
      {{"song", "-v9a"},
       {"-v9a: SCC level '9' is not 0-8; it counts as 3",
        "-v9a: PSG level 'a' is not 0-8; it counts as 3"}},
      {{"song", "-v708"}, {"-v708: \"8\" after the two levels is ignored"}},
      {{"song", "-p12"}, {"-p12: fewer than four characters; the phase address is 4000h"}},
      {{"song", "-p"}, {"-p: no address follows the letter; the phase address is 4000h"}},
      {{"song", "-pXYZ1"},
       {"-pXYZ1: 'X', 'Y', 'Z' are not hex digits and count as 0; the phase address is 0001h"}},
      {{"song", "-p12G4"},
       {"-p12G4: 'G' is not a hex digit and counts as 0; the phase address is 1204h"}},
      {{"song", "-pFFFF9"}, {"-pFFFF9: \"9\" after the four digits is ignored"}},
      {{"song", "-iZ", "-oz2g"},
       {"-iZ: 'Z' is not a hex digit, skipped", "-oz2g: 'z', 'g' are not hex digits, skipped"}},
      {{"song", "-o"}, {"-o: no sample digits follow the letter; no sample is marked"}},
      // Bare arguments after the options.
      {{"song", "-i", "1"},
       {"-i: no sample digits follow the letter; no sample is marked",
        "1: ignored: values follow the option letter without a blank (-i1)"}},
      {{"song", "-r", "kit.smp"},
       {"kit.smp: ignored: the kit file is the second argument, before any option"}},
      {{"song", "kit", "more"},
       {"more: ignored: not an option, and only the second argument names a kit file"}},
      {{"song", ""}, {"\"\": an empty name is no kit file"}},
      // Long options where convzbl has none, and their one-dash spellings.
      {{"song", "--version", "--help"},
       {"--version: asked for only as the first argument; ignored",
        "--help: asked for only as the first argument; ignored"}},
      {{"song", "--vgm"}, {"--vgm: not an option (options are '-' and one letter); ignored"}},
      {{"song", "-version"},
       {"-version: read as -v with \"ersion\": volume reduction with levels 3 and 3 (the version "
        "is --version, as the first argument)"}},
      {{"song", "-help", "-h"},
       {"-help: unknown option, ignored (help is --help, as the first argument)",
        "-h: help is asked for only as the first argument; ignored"}},
      // Text behind a flag letter.
      {{"song", "-qx"},
       {"-qx: -q takes no text; \"x\" is ignored (each option is an argument of its own)"}},
      {{"song", "-2y"}, {"-2y: -2 takes no text; \"y\" is ignored"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = read_command_line(c.args);
    // The whole list is compared, so a surplus warning or a changed order fails too. The last
    // argument serves as the label, which needs every case to have at least one.
    EXPECT_EQ(line.warnings, c.warnings) << c.args.back();
    // Even --help and --version behind the song only warn, and the conversion goes ahead.
    EXPECT_EQ(line.request, CommandLineRequest::convert) << c.args.back();
  }
  // -version is still read as -v was.
  const RunSettings version = read_command_line({"song", "-version"}).settings;
  EXPECT_TRUE(version.volume_reduction);
  EXPECT_EQ(version.scc_level, 3);
  EXPECT_EQ(version.psg_level, 3);
}

// Only --help, -h and --version in first place are requests, and what follows them does not
// matter, as "-h -x" shows. An empty list still asks for a conversion.
TEST(CommandLine, HelpAndVersionAreRequestsOnlyAsTheFirstArgument) {
  const std::pair<Args, CommandLineRequest> cases[] = {
      {{"--help"}, CommandLineRequest::help},
      {{"-h", "-x"}, CommandLineRequest::help},
      {{"--version"}, CommandLineRequest::version},
      {{"song", "--version"}, CommandLineRequest::convert},
      {{"-help"}, CommandLineRequest::convert},  // a song file of that name
      {{}, CommandLineRequest::convert},
  };
  for (const auto& [args, request] : cases) {
    // One case has no arguments at all, so args[0] may be read only after the check for an empty
    // list.
    EXPECT_EQ(read_command_line(args).request, request) << (args.empty() ? "" : args[0]);
  }
  // Callers that only convert read the first argument as the song file, as ever.
  EXPECT_EQ(parse_command_line({"--help"}).song_file, "--help");
}

}  // namespace
}  // namespace convzbl
