// zblcheck as a user runs it: its verdicts, messages and exit statuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/first_light_song.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

// GoogleTest builds a new fixture for each test, so every test starts with its own directory
// holding only the song and the kit. Modules written or edited in one test cannot reach another.
class CheckProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(dir.file("demo.sng"), build_song(first_light_song()));
    write_file(dir.file("demo.smp"), build_kit(first_light_kit()));
  }
  ProgramRun run(const std::vector<std::string>& args) {
    return run_program(dir, ZBLCHECK_BINARY, args);
  }
  // Skips the line breaks at the end and returns the text after the last one before it. For
  // "a\nbc\n", end is 3 and start is 1, so two characters from index 2 give "bc". With a single
  // line start is npos, and the unsigned end - start wraps to end + 1, which is the full length.
  // Empty output gives an empty string.
  static std::string last_line(const std::string& output) {
    const std::size_t end = output.find_last_not_of('\n');
    const std::size_t start = output.rfind('\n', end);
    return output.substr(start == std::string::npos ? 0 : start + 1, end - start);
  }
  TempDir dir;
};

TEST_F(CheckProgram, AMatchingModuleReportsSizesAndExitsWithZero) {
  const ProgramRun result = run({"demo.sng", "demo.smp", "-q", "-m"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(last_line(result.output),
            "Every tick of every channel matches: 248 ticks in 4 positions");
  // The blank after each name is part of the match, so a longer word that merely begins with the
  // name does not count.
  for (const char* section : {"sccwaves ", "position ", "sccpatlist ", "sccparts ", "sccwavlist ",
                              "aypatlist ", "ayparts ", "ay_noise_patlist ", "ay_noise_parts ",
                              "ay_am_patlist ", "ay_am_parts ", "Song data from 4000h to "}) {
    EXPECT_NE(result.output.find(section), std::string::npos) << section;
  }
  // Nothing is written: the conversion runs in memory.
  EXPECT_FALSE(std::filesystem::exists(dir.file("demo.sng.i")));
}

TEST_F(CheckProgram, OwnOptionsMayStandAnywhere) {
  // The module is written with -2, and the check below must get -2 as well or the positions would
  // not agree.
  ASSERT_EQ(run_program(dir, CONVZBL_BINARY, {"demo.sng", "demo.smp", "-2"}).status, 0);
  // --module takes the argument after it, so demo.sng is still the first one left and is read as
  // the song.
  const ProgramRun result = run({"--module", "demo.sng.i", "demo.sng", "demo.smp", "-2"});
  EXPECT_EQ(result.status, 0) << result.output;
  // Halving turns the 4 positions into 8 and leaves the 248 ticks as they were.
  EXPECT_EQ(last_line(result.output),
            "Every tick of every channel matches: 248 ticks in 8 positions");
}

TEST_F(CheckProgram, AModuleOfOtherOptionsOrEditedDiffers) {
  ASSERT_EQ(run_program(dir, CONVZBL_BINARY, {"demo.sng", "demo.smp"}).status, 0);
  // The module was written without -2: its positions are not the halved ones.
  ProgramRun result = run({"demo.sng", "demo.smp", "-2", "--module", "demo.sng.i"});
  EXPECT_EQ(result.status, 1);
  // A search limited to index 0 tests how the line begins. Which difference is met first is left
  // open here.
  EXPECT_EQ(last_line(result.output).rfind("Differs: ", 0), 0u) << result.output;

  // One volume byte of the first SCC part changed by hand.
  Bytes text = read_file(dir.file("demo.sng.i"));
  std::string module(text.begin(), text.end());
  // The module has CR LF line ends, so they are part of the text searched for.
  const std::size_t part = module.find("\r\ncp0000\r\n  byte 016h,0ABh,00Fh");
  // If the text were absent, npos + 27 would wrap round to 26 and the edit would hit an unrelated
  // place.
  ASSERT_NE(part, std::string::npos);
  // The volume starts 27 characters into the match: 2 for the line break, 6 for the label, 2 for
  // the next break, 7 for the indented "byte " and 5 for each of the two values before it. The new
  // text is just as long, so nothing else moves.
  module.replace(part + 27, 4, "00Eh");
  write_file(dir.file("edited.i"), Bytes(module.begin(), module.end()));
  result = run({"demo.sng", "demo.smp", "--module", "edited.i"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(last_line(result.output),
            "Differs: Tick 0 (position 0, tick 0): SCC channel 0 volume: song Fh, module Eh");
}

TEST_F(CheckProgram, DataPastFfffIsRefusedNamingTheSection) {
  // Starting at FF00h leaves 256 bytes, and sccpatlist is the section that crosses the end.
  const ProgramRun result = run({"demo.sng", "demo.smp", "-pFF00"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(last_line(result.output),
            "Section sccpatlist runs past address FFFFh: the assembler refuses the module "
            "(\"Value out of range\")");
}

TEST_F(CheckProgram, EffectBanksAreCheckedEffectByEffect) {
  // An effect bank is checked here without a kit file.
  const ProgramRun result = run({"demo.sng", "-x"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(last_line(result.output).rfind("Every tick of every effect matches: ", 0), 0u);
}

TEST_F(CheckProgram, HelpVersionAndBadInput) {
  // Help that was asked for exits with 0, while the same usage text for a missing song exits with
  // 1. An empty song name has a message of its own.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string output;  // the whole output, or its first line when it ends in "..."
  } cases[] = {
      {{"--help"},
       0,
       "Usage: zblcheck songfile [samplekitfile] [convzbl options] [zblcheck options]..."},
      {{"--version"}, 0, "zblcheck - Zembrel module checker - v0.55\n"},
      {{}, 1, "Usage: zblcheck songfile [samplekitfile] [convzbl options] [zblcheck options]..."},
      {{"-h"},
       0,
       "Usage: zblcheck songfile [samplekitfile] [convzbl options] [zblcheck options]..."},
      {{""}, 1, "No inputfile\n"},
      {{"demo.sng", "--vgn"}, 1, "Unknown option --vgn (see --help)\n"},
      {{"demo.sng", "--module"}, 1, "Option --module needs a FILE\n"},
      {{"demo.sng", "--module", "a.i", "--module", "b.i"}, 1, "Option --module given twice\n"},
      {{"missing.sng"}, 1, "Error opening file:missing.sng\n"},
      {{"demo.sng", "--module", "missing.i"}, 1, "Error opening file:missing.i\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun result = run(c.args);
    EXPECT_EQ(result.status, c.status) << c.output;
    // The size test comes first because size() - 3 would wrap round for a shorter text.
    const bool prefix = c.output.size() > 3 && c.output.compare(c.output.size() - 3, 3, "...") == 0;
    if (prefix) {
      // The three dots are cut off and the rest must open the output, so the remaining help text
      // can change freely.
      EXPECT_EQ(result.output.rfind(c.output.substr(0, c.output.size() - 3), 0), 0u)
          << result.output;
    } else {
      // A full match also proves that no banner or other line is printed around the message.
      EXPECT_EQ(result.output, c.output);
    }
  }
}

}  // namespace
}  // namespace convzbl
