#include "compile/noise_stream.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "compile/noise_encoder.h"
#include "compile/psg_test_ticks.h"
#include "compile/tone_stream.h"

namespace convzbl::testing {
namespace {

// Prepares the tone and noise streams and encodes ticks [first, first + length).
Bytes encode(PsgTicks& p, int32_t first, int32_t length) {
  prepare_tone_stream(p.ticks, p.tone);
  prepare_noise_stream(p.ticks);
  PartBytes part;
  Status status = encode_noise_segment(p.ticks, Segment{0, first, length, 0}, part);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return bytes_of(part);
}

// Channel 0 plays noise audibly over [from, to), so the noise period stands as recorded.
void hear_noise(PsgTicks& p, uint32_t from, uint32_t to) {
  p.play(0, from, to, 80, 2, 0, 10);
}

TEST(NoisePreparation, HoldsThePeriodWhileNoChannelPlaysNoiseAudibly) {
  PsgTicks p(5);
  p.play(0, 0, 1, 80, 2, 0, 10);
  p.play(0, 1, 2, 0, 2, 0, 10);  // no note: the tone preparation forces volume 0
  p.play(1, 2, 3, 80, 3, 0, 0);
  p.play(2, 3, 4, 80, 2, 0, 1);
  p.play(0, 4, 5, 80, 1, 0, 10);  // tone only
  const uint8_t recorded[] = {5, 9, 12, 17, 3};
  for (uint32_t t = 0; t < 5; ++t) p.regs(t)[6] = recorded[t];

  prepare_tone_stream(p.ticks, p.tone);
  prepare_noise_stream(p.ticks);

  const uint8_t held[] = {5, 5, 5, 17, 17};
  for (uint32_t t = 0; t < 5; ++t) EXPECT_EQ(p.regs(t)[6], held[t]) << "tick " << t;
}

TEST(NoiseEncoder, SilenceBecomesRestRuns) {
  const std::vector<std::pair<int32_t, Bytes>> cases = {
      {1, {0x08}},        {40, {0xA4}},        {62, {0xFC}},
      {63, {0x04, 0x3F}}, {256, {0x04, 0x00}}, {300, {0x04, 0x00, 0xB4}}};
  for (const auto& [ticks, expected] : cases) {
    SCOPED_TRACE(ticks);
    PsgTicks p{uint32_t(ticks)};
    EXPECT_EQ(encode(p, 0, ticks), expected);
  }
}

TEST(NoiseEncoder, PeriodChangesAndMarkers) {
  PsgTicks p(8);
  hear_noise(p, 0, 8);
  const uint8_t periods[] = {17, 17, 17, 17, 4, 4, 4, 4};
  for (uint32_t t = 0; t < 8; ++t) p.regs(t)[6] = periods[t];
  p.ticks.marker_flag_log.at(1) = 1;
  p.ticks.marker_value_log.at(1) = 3;
  p.ticks.marker_flag_log.at(4) = 1;
  p.ticks.marker_value_log.at(4) = 15;
  p.aux(6).noise_value_set = 1;  // same period, set again by an event

  // period 17; marker 3, then a rest from the marker's tick; marker 15 with period 4;
  // rest; the event's period; rest
  EXPECT_EQ(encode(p, 0, 8), (Bytes{0x8A, 0x1E, 0x10, 0x7E, 0x22, 0x08, 0x22, 0x08}));
}

TEST(NoiseEncoder, PeriodBeforeTheSegmentIsTheStartingPoint) {
  PsgTicks p(3);
  hear_noise(p, 0, 3);
  for (uint32_t t = 0; t < 3; ++t) p.regs(t)[6] = 17;
  EXPECT_EQ(encode(p, 2, 1), (Bytes{0x08}));
  p.aux(2).noise_macro_set = 1;
  EXPECT_EQ(encode(p, 2, 1), (Bytes{0x8A}));
}

TEST(NoiseStream, EveryPartOfASongWithoutNoiseIsOneRest) {
  PsgTicks p(165);
  StreamTables noise(kNoiseStreamLimits);
  ASSERT_TRUE(build_noise_parts(p.ticks, positions_of({40, 62, 63}), noise).is_ok());
  ASSERT_EQ(noise.segment_count, 3);
  EXPECT_EQ(part_bytes(noise, 0), (Bytes{0xA4}));
  EXPECT_EQ(part_bytes(noise, 1), (Bytes{0xFC}));
  EXPECT_EQ(part_bytes(noise, 2), (Bytes{0x04, 0x3F}));
}

TEST(NoiseStream, PartsAreCutAtNoiseEventsAndShareNoTails) {
  PsgTicks p(13);
  hear_noise(p, 0, 13);
  // The first two positions end alike, over more than a referenced part's length.
  const uint8_t periods[] = {1, 2, 3, 4, 5, 6, 2, 3, 4, 5, 7, 7, 7};
  for (uint32_t t = 0; t < 13; ++t) p.regs(t)[6] = periods[t];
  p.aux(11).noise_macro_set = 1;
  StreamTables noise(kNoiseStreamLimits);
  ASSERT_TRUE(build_noise_parts(p.ticks, positions_of({5, 5, 3}), noise).is_ok());

  ASSERT_EQ(noise.segment_count, 4);
  EXPECT_EQ(part_bytes(noise, 0), (Bytes{0x0A, 0x12, 0x1A, 0x22, 0x2A}));
  EXPECT_EQ(part_bytes(noise, 1), (Bytes{0x32, 0x12, 0x1A, 0x22, 0x2A}));
  EXPECT_EQ(part_bytes(noise, 2), (Bytes{0x3A}));
  EXPECT_EQ(part_bytes(noise, 3), (Bytes{0x3A, 0x08}));  // the macro restart writes again
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(noise.share_flag[i], 0) << "part " << i;
    EXPECT_EQ(noise.part_refs[i], 1) << "part " << i;
  }
}

TEST(NoiseStream, BuiltAfterTheToneStreamItSeesTheSilencedChannels) {
  PsgTicks p(4);
  p.play(0, 0, 1, 80, 6, 0, 16);
  p.play(0, 1, 4, 0, 6, 0, 16);  // note off: the envelope level stays in the register
  const uint8_t recorded[] = {5, 9, 12, 17};
  for (uint32_t t = 0; t < 4; ++t) p.regs(t)[6] = recorded[t];
  const PositionTable positions = positions_of({4});
  StreamTables tone(kToneStreamLimits);
  StreamTables noise(kNoiseStreamLimits);
  ASSERT_TRUE(build_tone_parts(p.ticks, positions, p.tone, tone).is_ok());
  ASSERT_TRUE(build_noise_parts(p.ticks, positions, noise).is_ok());
  ASSERT_TRUE(build_pattern_lists(positions, noise).is_ok());

  // The silenced ticks hold period 5: one period code and a rest, copied into the list.
  EXPECT_EQ(part_bytes(noise, 0), (Bytes{0x2A, 0x10}));
  ASSERT_EQ(noise.list_count, 1);
  const uint8_t* list = noise.list_pool.data() + noise.list_offset[0];
  EXPECT_EQ(Bytes(list, list + noise.list_length[0]), (Bytes{0x2A, 0x10}));
  EXPECT_EQ(noise.track_list[0][0], 0);
}

TEST(NoiseStream, SegmentMayHoldAtMost1025Ticks) {
  PsgTicks p(1026);
  StreamTables noise(kNoiseStreamLimits);
  Status status = build_noise_parts(p.ticks, positions_of({1026}), noise);
  ASSERT_FALSE(status.is_ok());
  EXPECT_NE(status.message().find("PSG noise"), std::string::npos) << status.message();
}

}  // namespace
}  // namespace convzbl::testing
