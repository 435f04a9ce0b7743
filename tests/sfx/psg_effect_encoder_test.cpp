#include "sfx/psg_effect_encoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "sfx/effect_ticks.h"

namespace convzbl {
namespace {

using testing::Bytes;
using testing::clear_ticks;
using testing::set_psg;
using testing::set_psg_envelope;
using testing::set_psg_tone_period;

constexpr uint32_t kTone = 1;
constexpr uint32_t kNoise = 2;
constexpr uint32_t kEnvelope = 4;

Status encode(const SnapshotTables& ticks, int32_t length, std::vector<uint8_t>& work,
              Bytes& bytes) {
  int32_t written = 0;
  const Status status = encode_psg_effect(ticks, Segment{3, 0, length, 2}, work, written);
  if (status.is_ok()) bytes.assign(work.begin(), work.begin() + written);
  return status;
}

Bytes encode(const SnapshotTables& ticks, int32_t length) {
  std::vector<uint8_t> work(kPsgEffectBufferBytes);
  Bytes bytes;
  const Status status = encode(ticks, length, work, bytes);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return bytes;
}

TEST(PsgEffectEncoder, ToneCodesFollowThePeriodBytesThatChange) {
  SnapshotTables ticks(6);
  clear_ticks(ticks, 6);
  const int periods[6] = {0x123, 0x123, 0x124, 0x224, 0x224, 0x224};
  const uint32_t mixers[6] = {kTone, kTone, kTone, kTone, 0, kTone};
  for (uint32_t t = 0; t < 6; ++t) {
    set_psg(ticks, t, 2, mixers[t], 12);
    set_psg_tone_period(ticks, t, periods[t]);
  }
  const Bytes expected = {0x01 | (3 << 1),
                          12,
                          0x23,
                          0x01,    // first tone tick: volume, both period bytes
                          2 << 1,  // same period: code 2, no bytes
                          1 << 1,
                          0x24,  // low byte changed: code 1
                          3 << 1,
                          0x24,
                          0x02,    // high byte changed: code 3
                          0,       // tone off: code 0
                          2 << 1,  // on again with the period it had: code 2
                          16};
  EXPECT_EQ(encode(ticks, 6), expected);
}

TEST(PsgEffectEncoder, NoiseAndEnvelopeCodes) {
  SnapshotTables ticks(5);
  clear_ticks(ticks, 5);
  const uint32_t mixers[5] = {kNoise, kNoise, kEnvelope, kEnvelope, kEnvelope};
  const int noise_periods[5] = {5, 5, 5, 5, 5};
  const int envelope_periods[5] = {0, 0, 0x345, 0x345, 0x346};
  const int shapes[5] = {0, 0, 8, 8, 10};
  for (uint32_t t = 0; t < 5; ++t) {
    set_psg(ticks, t, 2, mixers[t], 16);
    ticks.psg_registers_log.at(t).bank[0][6] = static_cast<uint8_t>(noise_periods[t]);
    set_psg_envelope(ticks, t, envelope_periods[t], shapes[t]);
  }
  const Bytes expected = {0x01 | (3 << 3),
                          16,
                          5,       // noise on with a new period
                          1 << 3,  // noise on, same period
                          (3 << 5) | 0x80,
                          0x45,
                          0x03,
                          8,  // envelope on: both period bytes and the shape
                          0,  // envelope unchanged: code 0, no shape
                          (1 << 5) | 0x80,
                          0x46,
                          10,  // low byte and shape changed
                          16};
  EXPECT_EQ(encode(ticks, 5), expected);
}

TEST(PsgEffectEncoder, FirstEnvelopeSendsBothBytesAndOnlyRunningEnvelopesCount) {
  // Tick 0 has the envelope off: neither its period nor its shape becomes the previous one.
  // Tick 1 turns it on with a period whose high byte is 255: both bytes are sent, since the
  // routine's register holds nothing of this effect yet (sending only the low byte left the
  // high byte to whatever the register held); the shape 8 differs from the starting 255.
  SnapshotTables ticks(3);
  clear_ticks(ticks, 3);
  const int periods[3] = {0xFF20, 0xFF20, 0x0020};
  const uint32_t mixers[3] = {0, kEnvelope, kEnvelope};
  for (uint32_t t = 0; t < 3; ++t) {
    set_psg(ticks, t, 2, mixers[t], 16);
    set_psg_envelope(ticks, t, periods[t], 8);
  }
  const Bytes expected = {0x01,
                          16,  // volume only
                          (3 << 5) | 0x80,
                          0x20,
                          0xFF,
                          8,  // both bytes and shape
                          3 << 5,
                          0x20,
                          0x00,  // high byte changed: both bytes
                          16};
  EXPECT_EQ(encode(ticks, 3), expected);
}

TEST(PsgEffectEncoder, MarkerOfToneChannelBIsWrittenOnceBeforeTheFlagByte) {
  SnapshotTables ticks(3);
  clear_ticks(ticks, 3);
  for (uint32_t t = 0; t < 3; ++t) set_psg(ticks, t, 2, 0, 7);
  ticks.psg_tick_flags_log.at(0, 2).note_taken = 1;  // the effect channel's own note
  ticks.psg_tick_flags_log.at(1, 1).note_taken = 1;
  ticks.psg_tick_flags_log.at(2, 1).note_taken = 1;
  EXPECT_EQ(encode(ticks, 3), (Bytes{0x01, 7, 64, 0, 0, 16}));
}

TEST(PsgEffectEncoder, EffectOutgrowingItsBufferIsRefused) {
  // Every tick changes everything: a flag byte and seven register bytes, 8 bytes a tick, so
  // 512 ticks and the end mark need 4097 bytes.
  SnapshotTables ticks(512);
  clear_ticks(ticks, 512);
  for (uint32_t t = 0; t < 512; ++t) {
    const int odd = static_cast<int>(t & 1);
    set_psg(ticks, t, 2, kTone | kNoise | kEnvelope, 1 + odd);
    set_psg_tone_period(ticks, t, 0x100 << odd);
    ticks.psg_registers_log.at(t).bank[0][6] = static_cast<uint8_t>(1 + odd);
    set_psg_envelope(ticks, t, 0x100 << odd, 8 + odd);
  }
  std::vector<uint8_t> work(kPsgEffectBufferBytes);
  Bytes bytes;
  EXPECT_TRUE(encode(ticks, 511, work, bytes).is_ok());
  EXPECT_EQ(bytes.size(), 511u * 8 + 1);
  const Status status = encode(ticks, 512, work, bytes);
  ASSERT_FALSE(status.is_ok());
  EXPECT_EQ(status.message(), "PSG sound effect at position 3 needs more than 4096 bytes");
}

}  // namespace
}  // namespace convzbl
