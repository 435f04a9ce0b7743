// The bundled demo song, "Lantern Road": its form, what it plays on every channel, and a loop
// that restarts whatever still sounds. Expected values follow from its score.

#include "demos/demo_song.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compile/position_split.h"
#include "conversion/conversion.h"
#include "replay/record_history.h"
#include "replay/replay.h"
#include "support/round_trip.h"
#include "support/run_program.h"
#include "support/song_fixture.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

constexpr uint32_t kSectionTicks = 384;  // 64 rows of 6 ticks, or of 7 and 5 ticks swung

class DemoSong : public ::testing::Test {
 protected:
  void SetUp() override {
    c->settings.instrument_samples[1] = true;  // -i1, as the README converts it
    ASSERT_TRUE(parse_into(demo_song(), c->song));
    ASSERT_TRUE(parse_kit_into(demo_kit(), c->kit));
    replay(c->song, c->kit, c->settings, c->ticks, &history);
  }
  const SnapshotTables& ticks() const { return c->ticks; }
  // The whole channel records, for what the snapshot tables leave out (commands, slides).
  RecordHistory history;

  std::unique_ptr<Conversion> c = std::make_unique<Conversion>();
};

// Positions 0-6 last 384 ticks each: the intro at speed 0x66, the rest swung at 0x75 (rows of
// 7 and 5 ticks). The turnaround slows down: 32 swung rows (192 ticks), 16 rows at 0x76
// (8 x 13 = 104) and 16 at 0x87 (8 x 15 = 120), 416 ticks. 3104 ticks in all, 51.7 seconds.
TEST_F(DemoSong, PlaysItsSectionsAtTheirSpeeds) {
  ASSERT_EQ(ticks().tick_count, 7 * kSectionTicks + 416);
  uint8_t restart = c->song.header.restart_position;
  ASSERT_TRUE(split_positions(c->ticks, false, restart, c->positions).is_ok());
  ASSERT_EQ(c->positions.pn, 8);
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(c->positions.pos_start[p], p * int(kSectionTicks)) << p;
    EXPECT_EQ(c->positions.pos_length[p], p == 7 ? 416 : int(kSectionTicks)) << p;
  }
  EXPECT_EQ(restart, 1);

  // The swing: the theme's bass plays rows 0, 2, 5 and 6, which start 0, 12, 31 and 36 ticks
  // into the position; in the straight intro its first note (bar 3, row 32) starts at 192.
  std::vector<uint32_t> bass_notes;
  for (uint32_t t = kSectionTicks; t < kSectionTicks + 40; ++t) {
    if (ticks().scc_tick_flags_log.at(t, 1).note_set) bass_notes.push_back(t - kSectionTicks);
  }
  EXPECT_EQ(bass_notes, (std::vector<uint32_t>{0, 12, 31, 36}));
  uint32_t first_bass = 0;
  while (!ticks().scc_tick_flags_log.at(first_bass, 1).note_set) ++first_bass;
  EXPECT_EQ(first_bass, 192u);

  // Markers: the sections (theme and answer share marker 2), and the last row before the loop (row
  // 63 of the turnaround starts 192 + 104 + 8 x 8 + 7 x 7 = 409 ticks into it). A marker that
  // shares row 0 with the speed change comes one tick later.
  std::vector<std::pair<uint32_t, int>> markers;
  for (uint32_t t = 0; t < ticks().tick_count; ++t) {
    if (ticks().marker_flag_log.at(t)) markers.emplace_back(t, ticks().marker_value_log.at(t));
  }
  const std::vector<std::pair<uint32_t, int>> expected = {
      {0, 1}, {385, 2}, {769, 2}, {1152, 3}, {1921, 2}, {2304, 4}, {2688, 5}, {2688 + 409, 6}};
  EXPECT_EQ(markers, expected);
}

// All eight tone channels sound; the noise and the hardware envelope drum; the instruments
// run five waveform effects and an event a sixth; the melody glides and has a vibrato; both
// kit samples play.
TEST_F(DemoSong, UsesEveryChannelAndItsFeatures) {
  std::set<int> scc_sounding, psg_sounding, effects, samples;
  bool noise_on_b = false, glide = false;
  int shape_writes = 0;
  for (uint32_t t = 0; t < ticks().tick_count; ++t) {
    const SccRegisters scc = ticks().scc_registers_image(t);
    const PsgRegisters psg = ticks().psg_registers_image(t);
    for (int ch = 0; ch < 5; ++ch) {
      if (scc.volume[ch] != 0) scc_sounding.insert(ch);
      const uint8_t command = history.scc_flags[t][ch].fx_command;
      // Kind in bits 1-3, the kind-2 transform in bits 4-7; 7 is a control row.
      if (command != 0 && (command >> 1 & 7) != 7) {
        effects.insert((command >> 1 & 7) * 16 + ((command >> 1 & 7) == 2 ? command >> 4 : 0));
      }
      if (ticks().scc_sample_tick_log.at(t, ch).state != 0) {
        samples.insert(ch * 16 + (ticks().scc_sample_tick_log.at(t, ch).state & 15));
      }
      const uint32_t slide = history.scc_channel[t][ch].slide_mode;
      glide |= ch == 0 && (slide == 5 || slide == 7);
    }
    for (int a = 0; a < 3; ++a) {
      if (psg.bank[0][8 + a] != 0) psg_sounding.insert(a);
    }
    noise_on_b |= psg.bank[0][8 + 1] != 0 && (psg.bank[0][7] & 0x10) == 0;
    shape_writes += ticks().psg_aux_flags_log.at(t, 0).shape_written;
  }
  EXPECT_EQ(scc_sounding, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(psg_sounding, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(noise_on_b);
  // Every kick writes the envelope shape again: three a bar in the themes, the bridge and the
  // solo (six sections of four bars: 72), two in the intro, 3 + 3 + 1 + 2 in the turnaround.
  EXPECT_EQ(shape_writes, 72 + 2 + 9);
  const int kAmplify = 1 * 16, kWarp = 2 * 16 + 1, kQuantize = 3 * 16, kPhaseMix = 4 * 16,
            kMultiply = 5 * 16;
  EXPECT_EQ(effects, (std::set<int>{kAmplify, kWarp, kQuantize, kPhaseMix, kMultiply}));
  EXPECT_TRUE(glide);
  // The drum on SCC 4, the sung pad on SCC 3.
  EXPECT_EQ(samples, (std::set<int>{4 * 16 + 0, 3 * 16 + 1}));

  // The mix command of the bridge's return (position 4): its pad plays 3/16 of the triangle
  // and 13/16 of the quarter pulse, on biased samples: at sample 0, 8 and 240 give
  // 1 + 0 + 120 + 60 + 15 = 196, at sample 16, 248 and 16 give 31 + 15 + 8 + 4 + 1 = 59.
  const SccRegisters mixed = ticks().scc_registers_image(4 * kSectionTicks);
  EXPECT_EQ(int8_t(mixed.wave[3][0]), 196 - 128);
  EXPECT_EQ(int8_t(mixed.wave[3][16]), 59 - 128);

  // The vibrato: theme A's D-5 in bar 4 (rows 48-55, 288 ticks into the position, 48 ticks
  // long) holds its note while the period swings after twelve steady ticks.
  std::set<int> periods;
  const uint32_t held = kSectionTicks + 288;
  for (uint32_t t = held; t < held + 48; ++t) {
    EXPECT_FALSE(t > held && ticks().scc_tick_flags_log.at(t, 0).note_set) << t;
    const SccRegisters scc = ticks().scc_registers_image(t);
    periods.insert(scc.period[0][0] | scc.period[0][1] << 8);
  }
  EXPECT_GE(periods.size(), 4u);
}

// The loop goes back to position 1 (tick 384). Whatever sounds in the last tick is started
// afresh there, so nothing of the turnaround hangs over into the theme.
TEST_F(DemoSong, LoopRestartsWhateverStillSounds) {
  const uint32_t last = ticks().tick_count - 1;
  const SccRegisters scc = ticks().scc_registers_image(last);
  const PsgRegisters psg = ticks().psg_registers_image(last);
  int sounding = 0;
  for (int ch = 0; ch < 5; ++ch) {
    if (scc.volume[ch] == 0) continue;
    ++sounding;
    EXPECT_TRUE(ticks().scc_tick_flags_log.at(kSectionTicks, ch).note_set) << "SCC " << ch;
  }
  for (int a = 0; a < 3; ++a) {
    if (psg.bank[0][8 + a] == 0) continue;
    ++sounding;
    EXPECT_TRUE(ticks().psg_tick_flags_log.at(kSectionTicks, a).note_taken) << "PSG " << a;
  }
  EXPECT_GT(sounding, 2);  // the chord of the last bar rings up to the loop
}

// The README's first command: the module, which plays what the song plays, and the drum
// exported; the sung pad is an instrument sample, so its frames are in the module and it is
// not exported.
TEST(DemoConversion, ConvertsWithTheSungPadAsInstrumentSample) {
  TempDir dir;
  write_file(dir.file("demo.sng"), build_song(demo_song()));
  const KitDescription kit = demo_kit();
  write_file(dir.file("demo.smp"), build_kit(kit));
  const std::vector<std::string> args = {"demo.sng", "demo.smp", "-i1"};
  const ProgramRun run = run_program(dir, CONVZBL_BINARY, args);
  ASSERT_EQ(run.status, 0);
  const WrittenModule written = written_module(dir, args);
  EXPECT_TRUE(plays_as_song(demo_song(), &kit, args, &written));
  EXPECT_EQ(run.output, "Zembrel SCC+ song converter - v0.55\nOkido!\nOkido!\n");
  EXPECT_EQ(read_file(dir.file("demo.sam0")), kit.samples[0]);
  EXPECT_FALSE(std::filesystem::exists(dir.file("demo.sam1")));
  const Bytes bytes = read_file(dir.file("demo.sng.i"));
  const std::string module(bytes.begin(), bytes.end());
  EXPECT_NE(module.find("; 01  yes  instrument  wav"), std::string::npos);
  // The position table: seven sections of 180h ticks and the turnaround of 1A0h, the loop
  // label ahead of position 1.
  std::vector<std::string> lengths;
  for (std::size_t at = module.find("\r\nposition ");
       (at = module.find("\r\n  word 0", at + 2)) != std::string::npos;) {
    lengths.push_back(module.substr(at + 9, 6));
  }
  const std::vector<std::string> expected = {"00180h", "00180h", "00180h", "00180h", "00180h",
                                             "00180h", "00180h", "001A0h", "00000h"};
  EXPECT_EQ(lengths, expected);
  EXPECT_NE(module.find(",ml0000\r\n.loop\r\n  word 00180h"), std::string::npos);
}

}  // namespace
}  // namespace convzbl
