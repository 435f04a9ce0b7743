// The demo song and kit cut at every byte and with single bytes corrupted: every run must end
// with the status and the kind of message its input calls for, and never crash. Each case runs
// the program's stages in-process; a sample of them also runs the real program, to show the
// printed line and the exit status agree.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "conversion/conversion.h"
#include "conversion/conversion_run.h"
#include "demos/demo_song.h"
#include "song/kit_parser.h"
#include "song/song_parser.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;
using ::testing::HasSubstr;
using ::testing::StartsWith;

enum class Result { written, rejected, failed };

struct Outcome {
  Result result = Result::failed;
  std::string message;  // the one line printed for a failure
};

// The program's run from the loaded bytes on, stopping where the program would. The tables of
// a whole conversion are made only for inputs that parse, as most cut ones do not.
Outcome convert(const Bytes& song, const Bytes& kit, const std::vector<std::string>& options) {
  std::vector<std::string> args = {"demo.sng", "demo.smp"};
  args.insert(args.end(), options.begin(), options.end());
  SampleKit parsed_kit;
  auto parsed_song = std::make_unique<SongModel>();
  Status status = parse_kit(kit, parsed_kit);
  SongVerdict verdict = SongVerdict::rejected;
  if (status.is_ok()) status = parse_song(song, *parsed_song, verdict);
  if (!status.is_ok()) return {Result::failed, status.message()};
  if (verdict == SongVerdict::rejected) return {Result::rejected, ""};

  auto conversion = std::make_unique<Conversion>();
  conversion->settings = parse_command_line(args);
  conversion->kit = std::move(parsed_kit);
  conversion->song = std::move(*parsed_song);
  status = run_conversion(*conversion);
  if (status.is_ok() && conversion->output.overflowed())
    return {Result::failed, "Output too large"};
  if (!status.is_ok()) return {Result::failed, status.message()};
  const uint8_t* text = conversion->output.data();
  const std::string tail(text + conversion->output.output_length() - 14,
                         text + conversion->output.output_length());
  EXPECT_EQ(tail, "  endmodule \r\n");
  return {Result::written, ""};
}

// What the real program prints and returns for the same files.
void expect_program_agrees(const Bytes& song, const Bytes& kit, const Outcome& outcome,
                           const std::string& label) {
  SCOPED_TRACE(label);
  TempDir dir;
  write_file(dir.file("demo.sng"), song);
  write_file(dir.file("demo.smp"), kit);
  const ProgramRun run = run_program(dir, CONVZBL_BINARY, {"demo.sng", "demo.smp"});
  const std::string banner = "Zembrel SCC+ song converter - v0.55\n";
  switch (outcome.result) {
    case Result::written:
      EXPECT_EQ(run.status, 0);
      EXPECT_THAT(run.output, StartsWith(banner + "Okido!\n"));
      EXPECT_TRUE(std::filesystem::exists(dir.file("demo.sng.i")));
      break;
    case Result::rejected:
      EXPECT_EQ(run.status, 0);
      EXPECT_FALSE(std::filesystem::exists(dir.file("demo.sng.i")));
      break;
    case Result::failed:
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output, banner + outcome.message + "\n");
      EXPECT_FALSE(std::filesystem::exists(dir.file("demo.sng.i")));
      break;
  }
}

Bytes cut(const Bytes& file, std::size_t size) {
  return Bytes(file.begin(), file.begin() + size);
}

// Every program run of the cut and corrupted files is made for one case in this many.
constexpr std::size_t kProgramSample = 97;

TEST(DamagedInput, SongCutAtEveryByte) {
  const Bytes song = build_song(demo_song());
  const Bytes kit = build_kit(demo_kit());
  ASSERT_EQ(convert(song, kit, {}).result, Result::written);
  for (std::size_t size = 1; size < song.size(); ++size) {
    const Outcome outcome = convert(cut(song, size), kit, {});
    SCOPED_TRACE("song cut to " + std::to_string(size) + " bytes");
    if (size < 3) {
      // Too short to hold the magic: not a song.
      EXPECT_EQ(outcome.result, Result::rejected);
    } else {
      ASSERT_EQ(outcome.result, Result::failed);
      EXPECT_THAT(outcome.message, StartsWith("Song file ends early: "));
      EXPECT_THAT(outcome.message, HasSubstr(" is cut off"));
    }
    if (size % kProgramSample == 1) expect_program_agrees(cut(song, size), kit, outcome, "cut");
  }
}

TEST(DamagedInput, KitCutAtEveryByte) {
  const Bytes song = build_song(demo_song());
  const Bytes kit = build_kit(demo_kit());
  const std::string data_length = std::to_string(kit.size() - 38);
  for (std::size_t size = 1; size < kit.size(); ++size) {
    const Outcome outcome = convert(song, cut(kit, size), {});
    SCOPED_TRACE("kit cut to " + std::to_string(size) + " bytes");
    const std::string at = std::to_string(size);
    if (size < 3) {
      // Not a kit at all: the song is converted without samples.
      EXPECT_EQ(outcome.result, Result::written);
    } else if (size < 38) {
      EXPECT_EQ(outcome.message,
                "Sample kit file ends early: its 38-byte header is cut off at "
                "byte offset " +
                    at);
    } else {
      EXPECT_EQ(outcome.message, "Sample kit file ends early: " + data_length +
                                     " bytes of sample data declared at byte offset 3, but the "
                                     "file ends at byte offset " +
                                     at);
    }
    if (size % kProgramSample == 1) expect_program_agrees(song, cut(kit, size), outcome, "kit cut");
  }
}

// A spread of single-byte corruptions: position i * 7919 mod the size, with a value drawn
// from those that mean most to the formats (zero, all bits, the top bit alone) or a flip.
Bytes corrupted(const Bytes& file, int i) {
  Bytes copy = file;
  const std::size_t at = static_cast<std::size_t>(i) * 7919 % copy.size();
  const uint8_t values[] = {0x00,
                            0xFF,
                            0x80,
                            0x7F,
                            static_cast<uint8_t>(copy[at] ^ 0x01),
                            static_cast<uint8_t>(copy[at] ^ 0x40),
                            static_cast<uint8_t>(i * 37)};
  copy[at] = values[i % 7];
  return copy;
}

void expect_sound_outcome(const Outcome& outcome, const Bytes& song) {
  if (outcome.result == Result::rejected) {
    // Only the magic and the flag byte decide that a file is not a song.
    EXPECT_TRUE(song[0] != 'Z' || song[1] != 'B' || song[2] != 'L' || (song[3] & 0x80) != 0);
  }
  if (outcome.result == Result::failed) {
    EXPECT_FALSE(outcome.message.empty());
    EXPECT_EQ(outcome.message.find('\n'), std::string::npos) << outcome.message;
  }
}

TEST(DamagedInput, CorruptedSongBytes) {
  const Bytes song = build_song(demo_song());
  const Bytes kit = build_kit(demo_kit());
  int outcomes[3] = {};
  for (int i = 0; i < 160; ++i) {
    const Bytes damaged = corrupted(song, i);
    const std::vector<std::string> options =
        i % 2 ? std::vector<std::string>{"-x"} : std::vector<std::string>{};
    const Outcome outcome = convert(damaged, kit, options);
    SCOPED_TRACE("corruption " + std::to_string(i));
    expect_sound_outcome(outcome, damaged);
    ++outcomes[static_cast<int>(outcome.result)];
    if (i % 12 == 0) expect_program_agrees(damaged, kit, outcome, "corrupted song");
  }
  // The sample reaches every kind of ending, so none of them goes untested.
  EXPECT_GT(outcomes[static_cast<int>(Result::written)], 0);
  EXPECT_GT(outcomes[static_cast<int>(Result::failed)], 0);
}

TEST(DamagedInput, CorruptedKitBytes) {
  const Bytes song = build_song(demo_song());
  const Bytes kit = build_kit(demo_kit());
  for (int i = 0; i < 64; ++i) {
    const Bytes damaged = corrupted(kit, i);
    const Outcome outcome = convert(song, damaged, {"-e"});
    SCOPED_TRACE("kit corruption " + std::to_string(i));
    expect_sound_outcome(outcome, song);
    if (outcome.result == Result::failed) {
      EXPECT_THAT(outcome.message, StartsWith("Sample kit ")) << "the song itself is whole";
    }
    if (i % 12 == 0) expect_program_agrees(song, damaged, outcome, "corrupted kit");
  }
}

}  // namespace
}  // namespace convzbl
