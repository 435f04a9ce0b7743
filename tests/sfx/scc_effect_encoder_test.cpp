#include "sfx/scc_effect_encoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "sfx/effect_ticks.h"

namespace convzbl {
namespace {

using testing::Bytes;
using testing::clear_ticks;
using testing::concat;
using testing::ramp_wave;
using testing::set_scc;
using testing::set_scc_wave;
using testing::Wave;

Bytes wave_bytes(const Wave& w) {
  return Bytes(w.begin(), w.end());
}

Wave start_pattern() {
  Wave w{};
  for (int i = 1; i < 32; i += 2) w[i] = 255;
  return w;
}

Bytes encode(const SnapshotTables& ticks, int32_t first_tick, int32_t length) {
  std::vector<uint8_t> work(kSccEffectBufferBytes);
  int32_t written = 0;
  const Status status = encode_scc_effect(ticks, Segment{0, first_tick, length, 4}, work, written);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return Bytes(work.begin(), work.begin() + written);
}

TEST(SccEffectEncoder, FirstTickSendsPeriodVolumeAndWaveform) {
  // Period 0x1AB, volume 9: the control byte has the high nibble 1 and only bit 5 (volume
  // follows) of the K bits, because waveform and period both changed.
  SnapshotTables ticks(4);
  clear_ticks(ticks, 4);
  const Wave wave = ramp_wave(0x40);
  for (uint32_t t = 1; t < 3; ++t) {
    set_scc(ticks, t, 2, 0x1AB, 9);
    set_scc_wave(ticks, t, wave);
  }
  // Second tick: nothing changed, so 0 and K = wave unchanged + period unchanged = 80.
  EXPECT_EQ(encode(ticks, 1, 2), concat({{0xAB, 0x21, 9}, wave_bytes(wave), {0, 80}, {255, 255}}));
}

TEST(SccEffectEncoder, WaveformIsWrittenOnlyWhenAudibleAndDifferent) {
  const Wave start = start_pattern();
  const Wave ramp = ramp_wave(0);
  struct Case {
    const char* name;
    Wave wave;
    int volume;
    Bytes expected;
  };
  // One-tick effects with period 0x2F0: K bit 4 (waveform unchanged) is 16, bit 5 is 32.
  const std::vector<Case> cases = {
      {"starting pattern is not sent", start, 9, {0xF0, 0x02 | 16 | 32, 9, 255, 255}},
      {"any other waveform is sent", ramp, 9,
       concat({{0xF0, 0x02 | 32, 9}, wave_bytes(ramp), {255, 255}})},
      {"silent tick sends no waveform", ramp, 0, {0xF0, 0x02 | 16 | 32, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapshotTables ticks(1);
    clear_ticks(ticks, 1);
    set_scc(ticks, 0, 2, 0x2F0, c.volume);
    set_scc_wave(ticks, 0, c.wave);
    EXPECT_EQ(encode(ticks, 0, 1), c.expected);
  }
}

TEST(SccEffectEncoder, LaterTicksSendOnlyWhatChanged) {
  SnapshotTables ticks(6);
  clear_ticks(ticks, 6);
  const Wave a = ramp_wave(1);
  const Wave b = ramp_wave(2);
  set_scc(ticks, 0, 2, 0x123, 9);
  set_scc_wave(ticks, 0, a);
  set_scc(ticks, 1, 2, 0x123, 10);  // volume only: 10, K = 16 + 32 + 64
  set_scc_wave(ticks, 1, a);
  set_scc(ticks, 2, 2, 0x124, 10);  // period only: 0x24, 0x01 | 16
  set_scc_wave(ticks, 2, a);
  set_scc(ticks, 3, 2, 0x124, 0);  // silent: the new waveform is not sent, 0, 16 + 32 + 64
  set_scc_wave(ticks, 3, b);
  set_scc(ticks, 4, 2, 0x124, 0);  // nothing changed
  set_scc_wave(ticks, 4, b);
  set_scc(ticks, 5, 2, 0x124, 3);  // audible again: volume and the waveform silence hid
  set_scc_wave(ticks, 5, b);
  EXPECT_EQ(encode(ticks, 0, 6), concat({{0x23, 0x01 | 32, 9},
                                         wave_bytes(a),
                                         {10, 112},
                                         {0x24, 0x01 | 16},
                                         {0, 112},
                                         {0, 80},
                                         {3, 32 | 64},
                                         wave_bytes(b),
                                         {255, 255}}));
}

TEST(SccEffectEncoder, MarkerOfChannelThreeIsWrittenOnce) {
  // Ticks 1 and 2 carry a note on channel 3; only tick 1 gets the 128, after its first byte.
  // A note on the effect channel itself is no marker.
  struct Case {
    const char* name;
    int second_period;  // tick 1 changes the period or not
    Bytes expected;
  };
  const std::vector<Case> cases = {
      {"inside a period change",
       0x101,
       {0x00, 0x01 | 16 | 32, 5, 0x01, 128, 0x01 | 16, 0, 80, 255, 255}},
      {"inside a tick without period change",
       0x100,
       {0x00, 0x01 | 16 | 32, 5, 0, 128, 80, 0, 80, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapshotTables ticks(3);
    clear_ticks(ticks, 3);
    const Wave start = start_pattern();
    set_scc(ticks, 0, 2, 0x100, 5);
    set_scc(ticks, 1, 2, c.second_period, 5);
    set_scc(ticks, 2, 2, c.second_period, 5);
    for (uint32_t t = 0; t < 3; ++t) set_scc_wave(ticks, t, start);
    ticks.scc_tick_flags_log.at(0, 4).note_set = 1;
    ticks.scc_tick_flags_log.at(1, 3).note_set = 1;
    ticks.scc_tick_flags_log.at(2, 3).note_set = 1;
    EXPECT_EQ(encode(ticks, 0, 3), c.expected);
  }
}

}  // namespace
}  // namespace convzbl
