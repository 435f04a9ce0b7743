// A small effect bank played through the replay, split into positions, compiled and written.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compile/position_split.h"
#include "conversion/conversion.h"
#include "output/buffer_text.h"
#include "replay/replay.h"
#include "sfx/sfx_compiler.h"
#include "sfx/sfx_module.h"
#include "support/song_fixture.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

// Position 0: an SCC effect on channel 4 (note 49, volume 15) with a marker note on SCC
// channel 3 in its third tick. Position 1: the SCC note is cut and a PSG effect plays on
// tone channel C (tone on, note 49, volume 15) with a marker note on channel B in its second
// tick. Both last the whole position of 4 ticks.
SongDescription effect_bank() {
  SongDescription song;
  song.title = "bank";
  song.speed = 0x11;
  song.positions = {0, 1};
  song.stop_position = 1;
  song.loop_end_position = 0xFF;
  song.macro(3, 0) = byte_macro({15 << 1}, 0xFF);
  song.macro(7, 0) = byte_macro({15 << 1}, 0xFF);
  song.pattern(0).row_count = 4;
  song.pattern(0).tracks[4] = {masked_event(0, 0x11, {49, 0x0F})};
  song.pattern(0).tracks[3] = {short_event(2, 49)};
  song.pattern(1).row_count = 4;
  song.pattern(1).tracks[4] = {short_event(0, 0)};
  song.pattern(1).tracks[7] = {masked_event(0, 0x91, {0x03, 49, 0x0F})};
  song.pattern(1).tracks[6] = {short_event(1, 49)};
  return song;
}

Bytes part_bytes(const StreamTables& stream, int32_t j) {
  const uint8_t* first = &stream.part_pool[stream.part_offset[j]];
  return Bytes(first, first + stream.part_length[j]);
}

TEST(EffectBank, PlaysCompilesAndWritesOneEffectPerChip) {
  auto c = std::make_unique<Conversion>();
  c->settings.sfx_mode = true;
  ASSERT_TRUE(parse_into(effect_bank(), c->song));
  replay(c->song, c->kit, c->settings, c->ticks);
  ASSERT_EQ(c->ticks.tick_count, 8u);
  uint8_t restart = c->song.header.restart_position;
  ASSERT_TRUE(split_positions(c->ticks, false, restart, c->positions).is_ok());
  ASSERT_TRUE(
      compile_scc_effects(c->ticks, c->positions, c->scc_deltas, c->scc, c->scc_effect_count)
          .is_ok());
  ASSERT_TRUE(compile_psg_effects(c->ticks, c->positions, c->tone_deltas, c->envelope_deltas,
                                  c->tone, c->psg_effect_count)
                  .is_ok());

  // SCC: period register 428 - 1 = 0x1AB, volume 15 and the silent register waveform (all 0,
  // not the starting pattern) in the first tick; then nothing changes but the one marker.
  ASSERT_EQ(c->scc_effect_count, 1);
  Bytes scc = {0xAB, 0x21, 15};
  scc.insert(scc.end(), 32, 0);
  scc.insert(scc.end(), {0, 80, 0, 128, 80, 0, 80, 255, 255});
  EXPECT_EQ(part_bytes(c->scc, 0), scc);

  // PSG: tone period 428 = 0x1AC with code 3 and the volume, then code 2 with the marker.
  ASSERT_EQ(c->psg_effect_count, 1);
  EXPECT_EQ(part_bytes(c->tone, 0), (Bytes{0x07, 15, 0xAC, 0x01, 64, 0x04, 0x04, 0x04, 16}));

  write_effect_module(c->song.header, c->scc, c->scc_effect_count, c->tone, c->psg_effect_count,
                      c->output);
  const std::string text = buffer_text(c->output);
  EXPECT_EQ(text.rfind("; Zembrel sfx format\r\n; song title: bank" + std::string(28, ' '), 0), 0u);
  EXPECT_NE(text.find("; SCC SFX \r\n\r\nnc00\r\n  byte 0ABh,021h,00Fh,000h,"), std::string::npos);
  EXPECT_NE(text.find("; AY SFX \r\n\r\nny00\r\n"
                      "  byte 007h,00Fh,0ACh,001h,040h,004h,004h,004h,010h\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace convzbl
