// The binaries alone, placed where a program that includes them puts them, play what the song
// played. The decoder is given nothing but the two files and the two addresses the replay
// routine is given (the waveforms' start and the song data's start, where the position table
// is): a module text that holds just those bytes, at those addresses, under those labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/module_text_parser.h"
#include "cli/command_line.h"
#include "demos/demo_song.h"
#include "export/module_binaries.h"
#include "support/bench_songs.h"
#include "support/random_song.h"
#include "support/round_trip.h"
#include "support/run_program.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

std::string byte_lines(const std::vector<uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text += i % 16 == 0 ? "  byte " : ",";
    text += std::string("0") + kHex[bytes[i] >> 4] + kHex[bytes[i] & 15] + "h";
    if (i % 16 == 15 || i + 1 == bytes.size()) text += "\r\n";
  }
  return text;
}

std::string phase_line(uint32_t address) {
  char line[32];
  std::snprintf(line, sizeof line, "  phase 0%04Xh\r\n", address);
  return line;
}

// With -m the waveforms sit at the phase address and the song data right behind them;
// without it the song data sits at the phase address and the waveforms anywhere.
std::string module_of_binaries(const std::vector<NamedBytes>& binaries,
                               const RunSettings& settings) {
  const uint32_t waves_at = settings.waves_ahead ? settings.phase_address : 0x0000;
  const uint32_t song_data_at = settings.waves_ahead
                                    ? settings.phase_address + uint32_t(binaries[0].bytes.size())
                                    : settings.phase_address;
  return "  module song\r\n  output tune.wd\r\n" + phase_line(waves_at) + "sccwaves\r\n" +
         byte_lines(binaries[0].bytes) + "sccwavesend\r\n  dephase\r\n  output tune.sd\r\n" +
         phase_line(song_data_at) + "position\r\n" + byte_lines(binaries[1].bytes) +
         "  dephase\r\n  endmodule\r\n";
}

// Converts with the real program, then proves the binaries of the module it wrote. A module
// that does not itself play as the song fails with "module: " first: the round trip of the
// module text is what shows such faults.
::testing::AssertionResult binaries_play_as_song(const SongDescription& song,
                                                 const KitDescription* kit,
                                                 const std::vector<std::string>& args) {
  TempDir dir;
  write_file(dir.file(args[0]), build_song(song));
  if (kit) write_file(dir.file(args[1]), build_kit(*kit));
  const ProgramRun run = run_program(dir, CONVZBL_BINARY, args);
  if (run.status != 0) return ::testing::AssertionFailure() << "conversion: " << run.output;
  WrittenModule written = written_module(dir, args);
  ModuleImage image;
  Status status = parse_module_text(written.text, image);
  std::vector<NamedBytes> binaries;
  if (status.is_ok()) status = module_binaries(image, args[0] + ".i", binaries);
  if (!status.is_ok()) return ::testing::AssertionFailure() << status.message();
  if (binaries.size() != 2) return ::testing::AssertionFailure() << "not two binaries";
  if (const auto module = plays_as_song(song, kit, args, &written); !module) {
    return ::testing::AssertionFailure() << "module: " << module.message();
  }
  written.text = module_of_binaries(binaries, parse_command_line(args));
  return plays_as_song(song, kit, args, &written);
}

TEST(BinaryRoundTrip, DemoAndBenchmarkSongs) {
  const KitDescription kit = demo_kit();
  const std::vector<std::vector<std::string>> option_sets = {
      {}, {"-m"}, {"-m", "-p6000"}, {"-2", "-q", "-p8000"}, {"-v", "-m", "-q"}};
  for (const auto& options : option_sets) {
    std::vector<std::string> args = {"demo.sng", "demo.smp"};
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_TRUE(binaries_play_as_song(demo_song(), &kit, args)) << ::testing::PrintToString(args);
  }
  EXPECT_TRUE(binaries_play_as_song(busy_song(2), &kit, {"busy.sng", "busy.smp", "-m"}));
}

TEST(BinaryRoundTrip, RandomSongs) {
  int proved = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    const RandomSong r = random_song(seed, RandomSongMode::song);
    const ::testing::AssertionResult result =
        binaries_play_as_song(r.song, r.kit.samples.empty() ? nullptr : &r.kit, r.args);
    // Songs beyond what the converter accepts prove nothing here, nor do modules that do not
    // play as their song (the module round trip reports those).
    const std::string message = result.message();
    if (message.rfind("conversion:", 0) == 0 || message.rfind("module:", 0) == 0) continue;
    ++proved;
    EXPECT_TRUE(result) << "seed " << seed << ": " << ::testing::PrintToString(r.args);
  }
  EXPECT_GT(proved, 40);
}

}  // namespace
}  // namespace convzbl::testing
