#include "compile/envelope_encoder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "compile/envelope_stream.h"
#include "compile/psg_test_ticks.h"

namespace convzbl::testing {
namespace {

// Prepares the envelope stream and encodes ticks [first, first + length).
Bytes encode(PsgTicks& p, int32_t first, int32_t length) {
  prepare_envelope_stream(p.ticks, p.envelope);
  PartBytes part;
  Status status = encode_envelope_segment(p.ticks, p.envelope, Segment{0, first, length, 0}, part);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return bytes_of(part);
}

// Channel 0 plays with the envelope on over [from, to), so the recorded period stands.
void use_envelope(PsgTicks& p, uint32_t from, uint32_t to) {
  p.play(0, from, to, 80, 4, 0, 16);
}

TEST(EnvelopeEncoder, FullCodes) {
  {
    SCOPED_TRACE("the first tick always carries its period");
    PsgTicks p(1);
    EXPECT_EQ(encode(p, 0, 1), (Bytes{0x0E, 0x00, 0x00}));
  }
  {
    SCOPED_TRACE("a value set on the first tick");
    PsgTicks p(1);
    p.aux(0).am_value_set = 1;
    p.set_envelope_period(0, 0x155);
    EXPECT_EQ(encode(p, 0, 1), (Bytes{0x0E, 0x55, 0x01}));
  }
  {
    SCOPED_TRACE("with a shape write: shape 2 of register value 0x0A");
    PsgTicks p(1);
    p.aux(0).am_value_set = 1;
    p.aux(0).shape_written = 1;
    p.regs(0)[13] = 0x0A;
    p.set_envelope_period(0, 0x155);
    EXPECT_EQ(encode(p, 0, 1), (Bytes{0x5E, 0x55, 0x01}));
  }
  {
    SCOPED_TRACE("the same value set again, then a shape write alone");
    PsgTicks p(4);
    use_envelope(p, 0, 4);
    for (uint32_t t = 0; t < 4; ++t) p.set_envelope_period(t, 0x155);
    p.aux(1).am_value_set = 1;
    p.aux(2).shape_written = 1;
    p.regs(2)[13] = 0x0E;
    p.regs(3)[13] = 0x0E;
    EXPECT_EQ(encode(p, 1, 3), (Bytes{0x0E, 0x55, 0x01, 0xD6, 0x08}));
  }
}

TEST(EnvelopeEncoder, PeriodStepsBecomeDeltaCodes) {
  constexpr int kNoWrite = -1;
  struct Case {
    std::vector<int32_t> steps;
    std::vector<int> shapes;  // register 13 written on the tick, or kNoWrite
    Bytes expected;
  };
  const std::vector<Case> cases = {
      {std::vector<int32_t>(10, -2), std::vector<int>(10, kNoWrite), {0x22, 0xFE, 0x02, 0x09}},
      // the same shape again, or another one that follows as a byte
      {{1}, {0x0C}, {0x62, 0x01}},
      {{1}, {0x08}, {0xE2, 0x01, 0x08}},
      // shape writes never absorb repeats; plain repeats still fold
      {{1, 1, 1, 1}, {0x0C, 0x0C, 0x0C, 0x0C}, {0x62, 0x01, 0x72, 0x72, 0x72}},
      {{1, 1, 1, 1}, {0x0C, kNoWrite, kNoWrite, kNoWrite}, {0x62, 0x01, 0x3A, 0x32}},
      {std::vector<int32_t>(7, 1),
       // the shape byte 4 would read as a two-byte rest if it were taken for a code
       {0x04, kNoWrite, kNoWrite, kNoWrite, kNoWrite, kNoWrite, kNoWrite},
       {0xE2, 0x01, 0x04, 0x3A, 0x3A, 0x3A}},
      // too far for a delta byte: a full code, with the shape when one is written
      {{200}, {kNoWrite}, {0x0E, 0xC8, 0x01}},
      {{200}, {0x0A}, {0x5E, 0xC8, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.expected));
    const uint32_t n = uint32_t(c.steps.size());
    PsgTicks p(n + 1);
    use_envelope(p, 0, n + 1);
    int32_t period = 0x100;
    uint8_t shape = 0x0C;
    p.aux(0).am_value_set = 1;
    p.set_envelope_period(0, period);
    p.regs(0)[13] = shape;
    for (uint32_t i = 0; i < n; ++i) {
      period += c.steps[i];
      p.set_envelope_period(i + 1, period);
      if (c.shapes[i] != kNoWrite) {
        shape = uint8_t(c.shapes[i]);
        p.aux(i + 1).shape_written = 1;
      }
      p.regs(i + 1)[13] = shape;
    }
    EXPECT_EQ(encode(p, 1, int32_t(n)), c.expected);
  }
}

TEST(EnvelopeEncoder, RestsUseTheQuarterStepForm) {
  const std::vector<std::pair<int32_t, Bytes>> cases = {
      {1, {0x08}}, {62, {0xFC}}, {63, {0x04, 0x3F}}, {300, {0x04, 0x00, 0xB4}}};
  for (const auto& [ticks, expected] : cases) {
    SCOPED_TRACE(ticks);
    PsgTicks p{uint32_t(ticks) + 1};
    EXPECT_EQ(encode(p, 1, ticks), expected);
  }
}

TEST(EnvelopeEncoder, CutFlagsAreTheEnvelopeMacroAndValueEvents) {
  PsgTicks p(6);
  p.aux(1).am_macro_set = 1;
  p.aux(2).am_value_set = 1;
  p.aux(3).noise_macro_set = 1;
  p.aux(4).noise_value_set = 1;
  p.aux(5).shape_written = 1;
  const bool cuts[] = {false, true, true, false, false, false};
  for (uint32_t t = 0; t < 6; ++t) EXPECT_EQ(envelope_cut(p.ticks, t), cuts[t]) << "tick " << t;
}

TEST(EnvelopeEncoder, CodeLengths) {
  // first byte -> bytes of its code
  const std::vector<std::pair<uint8_t, int>> cases = {
      {0x04, 2}, {0x08, 1}, {0x0C, 1}, {0xFC, 1}, {0x16, 1}, {0xD6, 1}, {0x1E, 3}, {0x0E, 3},
      {0x02, 2}, {0x22, 2}, {0x32, 1}, {0x3A, 1}, {0x62, 2}, {0xE2, 3}, {0xF2, 2}, {0xA2, 2}};
  for (const auto& [b, length] : cases) {
    SCOPED_TRACE(int(b));
    EXPECT_EQ(envelope_code_length(b), length);
  }
}

}  // namespace
}  // namespace convzbl::testing
