// zblcheck's listening files, end to end: builder songs converted and decoded by the real
// program, whose VGM must read back as exactly the frames the decoder gives in-process.

#include "cli/listening_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "cli/command_line.h"
#include "conversion/conversion_run.h"
#include "conversion/sample_export.h"
#include "demos/demo_song.h"
#include "demos/song_builder.h"
#include "song/kit_parser.h"
#include "song/song_parser.h"
#include "support/frame_script.h"
#include "support/run_program.h"
#include "support/signal_measure.h"
#include "support/temp_dir.h"
#include "support/vgm_reader.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

// The frames of the module a conversion with these arguments writes, decoded in-process.
ChipFrames decoded_frames(const SongDescription& song, const KitDescription* kit,
                          const std::vector<std::string>& args, FrameRate rate) {
  auto conversion = std::make_unique<Conversion>();
  Conversion& c = *conversion;
  c.settings = parse_command_line(args);
  if (kit != nullptr) {
    EXPECT_TRUE(parse_kit(build_kit(*kit), c.kit).is_ok());
  }
  SongVerdict verdict = SongVerdict::rejected;
  EXPECT_TRUE(parse_song(build_song(song), c.song, verdict).is_ok());
  EXPECT_TRUE(run_conversion(c).is_ok());
  const std::string text(reinterpret_cast<const char*>(c.output.data()), c.output.output_length());
  CheckOutcome outcome;
  const Status status = check_module(c, text, exported_samples(c.settings, c.kit), outcome);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return listening_frames(outcome, rate);
}

void expect_same_frames(const ChipFrames& expected, const ChipFrames& actual) {
  ASSERT_EQ(actual.frames.size(), expected.frames.size());
  for (size_t i = 0; i < expected.frames.size(); ++i) {
    ASSERT_TRUE(same_registers(expected.frames[i], actual.frames[i])) << "frame " << i;
  }
  EXPECT_EQ(actual.loop_frame, expected.loop_frame);
}

struct Files {
  TempDir dir;
  Files(const SongDescription& song, const KitDescription* kit) {
    write_file(dir.file("tune.sng"), build_song(song));
    if (kit != nullptr) write_file(dir.file("kit.smp"), build_kit(*kit));
  }
};

TEST(ListeningFiles, DemoSongVgmReadsBackAsTheDecodedFrames) {
  const KitDescription kit = demo_kit();
  Files files(demo_song(), &kit);
  const ProgramRun run =
      run_program(files.dir, ZBLCHECK_BINARY, {"tune.sng", "kit.smp", "--vgm", "tune.vgm"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Wrote tune.vgm ("), std::string::npos) << run.output;

  const ChipFrames expected =
      decoded_frames(demo_song(), &kit, {"tune.sng", "kit.smp"}, FrameRate::hz60);
  ASSERT_TRUE(expected.loop_frame.has_value());
  const std::vector<uint8_t> vgm = read_file(files.dir.file("tune.vgm"));
  const VgmReadBack back = read_vgm(vgm);
  ASSERT_EQ(back.playback.error, "");
  expect_same_frames(expected, back.frames);
  // A player's second time round starts at the loop offset with the chips as the end left them.
  const VgmPlayback again = play_vgm_data(vgm, 0x1C + vgm_u32(vgm, 0x1C), back.playback.end_state);
  ASSERT_EQ(again.frames.size(), expected.frames.size() - *expected.loop_frame);
  for (size_t i = 0; i < again.frames.size(); ++i) {
    ASSERT_TRUE(same_registers(expected.frames[*expected.loop_frame + i], again.frames[i])) << i;
  }
  EXPECT_EQ(vgm_u32(vgm, 0x24), 60u);
  EXPECT_EQ(vgm_u32(vgm, 0x18), expected.frames.size() * 735);

  std::string title = demo_song().title;
  while (!title.empty() && title.back() == ' ') title.pop_back();
  EXPECT_EQ(read_gd3_strings(vgm)[0], std::u16string(title.begin(), title.end()));
}

// The options of the conversion shape the module, and so what the files play.
TEST(ListeningFiles, FiftyHertzVgmAndWavOfAReducedModule) {
  const KitDescription kit = demo_kit();
  Files files(demo_song(), &kit);
  const ProgramRun run = run_program(
      files.dir, ZBLCHECK_BINARY,
      {"--hz", "50", "tune.sng", "kit.smp", "-v42", "--wav", "tune.wav", "--vgm", "tune.vgm"});
  ASSERT_EQ(run.status, 0) << run.output;

  const ChipFrames expected =
      decoded_frames(demo_song(), &kit, {"tune.sng", "kit.smp", "-v42"}, FrameRate::hz50);
  const ChipFrames plain =
      decoded_frames(demo_song(), &kit, {"tune.sng", "kit.smp"}, FrameRate::hz50);
  const VgmReadBack back = read_vgm(read_file(files.dir.file("tune.vgm")));
  ASSERT_EQ(back.playback.error, "");
  expect_same_frames(expected, back.frames);
  for (uint8_t wait : back.playback.waits) ASSERT_EQ(wait, 0x63);
  // -v reduces the PSG volumes (and scales the SCC waveforms): the files play that.
  int quieter = 0;
  for (size_t i = 0; i < plain.frames.size(); ++i) {
    for (int reg = 8; reg <= 10; ++reg) {
      quieter += back.frames.frames[i].ay[reg] < plain.frames[i].ay[reg];
    }
  }
  EXPECT_GT(quieter, 0);

  const size_t played = 2 * expected.frames.size() - *expected.loop_frame;
  EXPECT_EQ(std::filesystem::file_size(files.dir.file("tune.wav")), 44 + played * 882 * 2);
}

// C-4 (note 31h, index 49: period table 428) held for two positions of 64 ticks, on SCC
// channel 0 (a square bank waveform, register 427) or on tone channel A (tone only, register
// 428), with volume macro 0 at level 15 and the given event volume.
SongDescription one_note_song(bool scc, uint8_t volume) {
  SongDescription song;
  song.title = "one note";
  song.positions = {0, 0};
  song.stop_position = 1;
  song.loop_end_position = 0xFF;
  song.waveform(0) = ramp_waveform(-64, 0);
  for (int i = 16; i < 32; ++i) song.waveform(0)[i] = 64;
  song.macro(0, 0) = row_macro({{0x00, 0x00, 0x01}, {0x00, 0x00, 0x00}}, 0xFD);
  song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
  song.macro(7, 0) = byte_macro({0x1E}, 0xFF);
  song.pattern(0).tracks[scc ? 0 : 5] = {
      masked_event(0, 0x91, {scc ? uint8_t{0x00} : uint8_t{0x03}, 0x31, volume})};
  return song;
}

TEST(ListeningFiles, OneNoteSongSoundsAtItsNotesFrequency) {
  const double scc_hz = 3579545.0 / (32 * (427 + 1));
  const double ay_hz = 1789773.0 / (16 * 428);
  for (const auto& [scc, expected] : {std::pair{true, scc_hz}, std::pair{false, ay_hz}}) {
    for (uint8_t volume : {0x0F, 0x00}) {
      Files files(one_note_song(scc, volume), nullptr);
      const ProgramRun run =
          run_program(files.dir, ZBLCHECK_BINARY, {"tune.sng", "--wav", "tune.wav"});
      ASSERT_EQ(run.status, 0) << run.output;
      const std::vector<int16_t> samples = wav_samples(read_file(files.dir.file("tune.wav")));
      // The module loops back to its restart position (0): the loop plays once more.
      ASSERT_EQ(samples.size(), 2u * 128 * 735);
      if (volume == 0) {
        EXPECT_EQ(peak(samples, 0, samples.size()), 0) << (scc ? "SCC" : "AY");
      } else {
        EXPECT_NEAR(measured_frequency(samples, 4410, 4410 + 44100), expected, expected * 0.01)
            << (scc ? "SCC" : "AY");
      }
    }
  }
}

// Two effects on each chip: SCC channel 4 and tone channel C.
SongDescription effect_bank() {
  SongDescription song;
  song.title = "bank";
  song.positions = {0, 1};
  song.stop_position = 1;
  song.loop_end_position = 0xFF;
  song.waveform(0) = ramp_waveform(-64, 4);
  song.macro(0, 0) = row_macro({{0x00, 0x00, 0x01}, {0x00, 0x00, 0x00}}, 0xFD);
  song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
  song.macro(7, 0) = byte_macro({0x1E}, 0xFF);
  for (int position = 0; position < 2; ++position) {
    Pattern& pattern = song.pattern(position);
    pattern.row_count = 4;
    const uint8_t note = static_cast<uint8_t>(0x31 + 2 * position);
    pattern.tracks[4] = {masked_event(0, 0x91, {0x00, note, 0x0F}), masked_event(3, 0x01, {0x00})};
    pattern.tracks[7] = {masked_event(0, 0x91, {0x03, note, 0x0F}), masked_event(2, 0x01, {0x00})};
  }
  return song;
}

TEST(ListeningFiles, EffectBankPlaysEffectAfterEffect) {
  Files files(effect_bank(), nullptr);
  const ProgramRun run =
      run_program(files.dir, ZBLCHECK_BINARY, {"tune.sng", "-x", "--vgm", "bank.vgm"});
  ASSERT_EQ(run.status, 0) << run.output;
  const ChipFrames expected =
      decoded_frames(effect_bank(), nullptr, {"tune.sng", "-x"}, FrameRate::hz60);
  const VgmReadBack back = read_vgm(read_file(files.dir.file("bank.vgm")));
  ASSERT_EQ(back.playback.error, "");
  expect_same_frames(expected, back.frames);
  // Two SCC effects of 3 audible ticks, two PSG effects of 2, three gaps of a second.
  EXPECT_EQ(back.frames.frames.size(), 3u + 3 + 2 + 2 + 3 * 60);
}

TEST(ListeningFiles, BadRateOrUnwritableFileFailsWithOneLine) {
  Files files(effect_bank(), nullptr);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"tune.sng", "--hz", "44", "--vgm", "out.vgm"}, "Option --hz takes 50 or 60, not 44\n"},
      {{"tune.sng", "--wav", "missing/out.wav"}, "Error writing file!\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = run_program(files.dir, ZBLCHECK_BINARY, c.args);
    EXPECT_EQ(run.status, 1);
    ASSERT_GE(run.output.size(), c.message.size());
    EXPECT_EQ(run.output.substr(run.output.size() - c.message.size()), c.message) << run.output;
    EXPECT_FALSE(std::filesystem::exists(files.dir.file("out.vgm")));
  }
}

}  // namespace
}  // namespace convzbl
