#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace convzbl {
namespace {

using Args = std::vector<std::string>;

std::vector<int> marked(const std::array<bool, 16>& set) {
  std::vector<int> samples;
  for (int i = 0; i < 16; ++i) {
    if (set[i]) samples.push_back(i);
  }
  return samples;
}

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
    EXPECT_FALSE(settings.sfx_mode);
  }
}

TEST(CommandLine, PhaseAddressTakesExactlyFourCharacters) {
  const std::pair<std::string, uint32_t> cases[] = {
      {"-p", 0x4000},     {"-p12", 0x4000},   {"-p123", 0x4000},   {"-p1234", 0x1234},
      {"-p12G4", 0x1204}, {"-pabCD", 0xABCD}, {"-pFFFF9", 0xFFFF}, {"-p----", 0x0000},
  };
  for (const auto& [option, address] : cases) {
    EXPECT_EQ(parse_command_line({"song", option}).phase_address, address) << option;
  }
  EXPECT_EQ(parse_command_line({"song"}).phase_address, 0x4000u);
  EXPECT_EQ(parse_command_line({"song", "-p1234", "-p12"}).phase_address, 0x4000u);
}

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
  const RunSettings plain = parse_command_line({"song"});
  EXPECT_FALSE(plain.volume_reduction);
  EXPECT_EQ(plain.scc_level, 3);
  EXPECT_EQ(plain.psg_level, 2);
}

TEST(CommandLine, SampleSetsTakeEveryHexDigit) {
  EXPECT_EQ(marked(parse_command_line({"song", "-iA3"}).instrument_samples),
            (std::vector<int>{3, 10}));
  EXPECT_EQ(marked(parse_command_line({"song", "-i"}).instrument_samples), std::vector<int>{});
  EXPECT_EQ(marked(parse_command_line({"song", "kit", "-i1", "-iz2f"}).instrument_samples),
            (std::vector<int>{1, 2, 15}));
  const RunSettings on_the_fly = parse_command_line({"song", "-o0gE"});
  EXPECT_EQ(marked(on_the_fly.on_the_fly), (std::vector<int>{0, 14}));
  EXPECT_EQ(marked(on_the_fly.instrument_samples), std::vector<int>{});

  const RunSettings effects = parse_command_line({"song", "-x"});
  EXPECT_TRUE(effects.sfx_mode);
  EXPECT_EQ(marked(effects.instrument_samples).size(), 16u);
}

TEST(CommandLine, FlagOptionsAndIgnoredArguments) {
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
  EXPECT_EQ(ignored.kit_file, "");
}

}  // namespace
}  // namespace convzbl
