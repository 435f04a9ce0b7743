#include "compile/tone_encoder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "compile/psg_test_ticks.h"
#include "compile/tone_stream.h"

namespace convzbl::testing {
namespace {

// Prepares the tone stream and encodes ticks [first, first + length) of channel k.
Bytes encode(PsgTicks& p, int k, int32_t first, int32_t length) {
  prepare_tone_stream(p.ticks, p.tone);
  PartBytes part;
  Status status = encode_tone_segment(p.ticks, p.tone, Segment{0, first, length, k}, part);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return bytes_of(part);
}

TEST(ToneEncoder, SilenceBecomesRestRuns) {
  const std::vector<std::pair<int32_t, Bytes>> cases = {{1, {0x10}},
                                                        {29, {0xF0}},
                                                        {30, {0xF8}},
                                                        {31, {0x08, 0x1F}},
                                                        {256, {0x08, 0x00}},
                                                        {270, {0x08, 0x00, 0x78}},
                                                        {300, {0x08, 0x00, 0x08, 0x2C}}};
  for (const auto& [ticks, expected] : cases) {
    SCOPED_TRACE(ticks);
    PsgTicks p{uint32_t(ticks)};
    EXPECT_EQ(encode(p, 0, 0, ticks), expected);
  }
}

TEST(ToneEncoder, FirstNoteWritesTheMixerThenPeriodAndVolume) {
  PsgTicks p(1);
  p.play(0, 0, 1, 80, 1, 0x1AB, 12);
  p.flags(0, 0).note_taken = 1;
  EXPECT_EQ(encode(p, 0, 0, 1), (Bytes{0x8E, 0x16, 0xAB, 0x0C}));
}

TEST(ToneEncoder, MixerChangeOnANoteComesBeforeTheTickCode) {
  // new mixer mode -> part of the changing tick (nothing else changes on it)
  const std::vector<std::pair<uint32_t, Bytes>> cases = {
      {3, {0x0E, 0x10}},  // tone and noise
      {2, {0x1E, 0x10}},  // noise only: a tone-less segment, so the period is ignored
      {0, {0x9E, 0x04}},  // both off: the volume is forced to 0
      {7, {0x0E, 0x10}},  // the envelope bit does not show in the mixer code
  };
  for (const auto& [mode, expected] : cases) {
    SCOPED_TRACE(mode);
    PsgTicks p(2);
    p.play(1, 0, 1, 80, 1, 0x1AB, 12);
    p.play(1, 1, 2, 80, mode, 0x1AB, 12);
    p.flags(0, 1).note_taken = 1;
    EXPECT_EQ(encode(p, 1, 1, 1), expected);
  }
}

TEST(ToneEncoder, NoiseOnlySegmentIgnoresItsPeriod) {
  PsgTicks p(4);
  const int32_t periods[] = {0x100, 0x180, 0x300, 0x2FF};
  const uint8_t volumes[] = {10, 10, 11, 11};
  for (uint32_t t = 0; t < 4; ++t) p.play(0, t, t + 1, 80, 2, periods[t], volumes[t]);
  p.flags(0, 0).note_taken = 1;
  EXPECT_EQ(encode(p, 0, 0, 4), (Bytes{0x1E, 0x54, 0x10, 0x5C, 0x10}));
}

TEST(ToneEncoder, VolumeOnlyTicksWriteTheAbsoluteVolume) {
  PsgTicks p(3);
  p.play(0, 0, 1, 80, 5, 0x1AB, 12);
  p.play(0, 1, 2, 80, 5, 0x1AB, 16);  // the envelope level
  p.play(0, 2, 3, 80, 5, 0x1AB, 0);
  p.flags(0, 0).note_taken = 1;
  EXPECT_EQ(encode(p, 0, 1, 2), (Bytes{0x84, 0x04}));
}

TEST(ToneEncoder, NoteOffShowsAsForcedZeroVolume) {
  PsgTicks p(3);
  p.play(0, 0, 1, 80, 5, 0x1AB, 16);
  p.play(0, 1, 3, 0, 5, 0x1AB, 16);  // the replay keeps the envelope level in the register
  p.flags(0, 0).note_taken = 1;
  p.flags(1, 0).note_taken = 1;
  EXPECT_EQ(encode(p, 0, 1, 2), (Bytes{0x04, 0x10}));
}

TEST(ToneEncoder, PeriodAndVolumeStepsBecomeDeltaCodes) {
  struct Case {
    std::vector<int32_t> period_steps;
    std::vector<int32_t> volume_steps;  // empty: the volume stays
    Bytes expected;
  };
  const std::vector<Case> cases = {
      // a slide of -2: one explicit delta, then repeats folded
      {std::vector<int32_t>(9, -2), {}, {0x22, 0xFE, 0x02, 0x08}},
      {std::vector<int32_t>(4, -2), {}, {0x2A, 0xFE, 0x3A}},
      {std::vector<int32_t>(5, -2), {}, {0x2A, 0xFE, 0x3A, 0x32}},
      // vibrato: explicit, negated, remembered, negated
      {{3, -3, 3, -3}, {}, {0x22, 0x03, 0x12, 0x32, 0x12}},
      // volume steps of +-1 ride in the code; larger ones take a byte and never repeat
      {{1, 1}, {1, -1}, {0x62, 0x01, 0xF2}},
      {{1, 1}, {2, 2}, {0xA2, 0x01, 0x02, 0xB2, 0x02}},
      // too far for a delta byte
      {{200}, {}, {0x26, 0xC8, 0x08}},
      {{-127}, {}, {0x22, 0x81}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.expected));
    const uint32_t n = uint32_t(c.period_steps.size());
    PsgTicks p(n + 1);
    int32_t period = 0x200;
    uint8_t volume = 8;
    p.play(0, 0, 1, 80, 1, period, volume);
    p.flags(0, 0).note_taken = 1;
    for (uint32_t i = 0; i < n; ++i) {
      period += c.period_steps[i];
      if (!c.volume_steps.empty()) volume = uint8_t(volume + c.volume_steps[i]);
      p.play(0, i + 1, i + 2, 80, 1, period, volume);
    }
    EXPECT_EQ(encode(p, 0, 1, int32_t(n)), c.expected);
  }
}

// A segment with tone after segments without it: the routine still holds the period on which
// the last segment with tone ended (0 before the first), while the deltas start from the
// period of the tick before. Only where the two differ does the segment begin with a full code.
TEST(ToneEncoder, ToneAfterSegmentsWithoutToneStartsFromThePeriodTheRoutineHolds) {
  struct Tick {
    uint32_t mode;
    int32_t period;
    bool cut;  // a slide starts a segment here
  };
  struct Case {
    const char* name;
    std::vector<Tick> ticks;  // the last tick is the one segment encoded
    Bytes expected;
  };
  // 8Eh: the mixer switches the tone back on; 22h 01h: a delta of +1; 26h 21h 08h: full code.
  const std::vector<Case> cases = {
      {"period moved while without tone",
       {{1, 0x200, true}, {2, 0x210, true}, {2, 0x220, false}, {1, 0x221, true}},
       {0x8E, 0x26, 0x21, 0x08}},
      {"period held while without tone",
       {{1, 0x220, true}, {2, 0x220, true}, {1, 0x221, true}},
       {0x8E, 0x22, 0x01}},
      {"several segments without tone, the period back where it was",
       {{1, 0x220, true}, {2, 0x300, true}, {2, 0x220, true}, {1, 0x221, true}},
       {0x8E, 0x22, 0x01}},
      {"tone switched off inside its segment still carries the period",
       {{1, 0x200, true}, {2, 0x220, false}, {2, 0x220, true}, {1, 0x221, true}},
       {0x8E, 0x22, 0x01}},
      {"no earlier segment with tone, period 0",
       {{2, 0, true}, {2, 0, false}, {1, 1, true}},
       {0x8E, 0x22, 0x01}},
      {"no earlier segment with tone, period not 0",
       {{2, 0x220, true}, {2, 0x220, false}, {1, 0x221, true}},
       {0x8E, 0x26, 0x21, 0x08}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t n = uint32_t(c.ticks.size());
    PsgTicks p(n);
    for (uint32_t t = 0; t < n; ++t) {
      p.play(0, t, t + 1, 80, c.ticks[t].mode, c.ticks[t].period, 8);
      p.flags(t, 0).slide_set = c.ticks[t].cut;
    }
    EXPECT_EQ(encode(p, 0, int32_t(n - 1), 1), c.expected);
  }
}

TEST(ToneEncoder, RepeatRunOver255ContinuesWithTheNextRepeatedCode) {
  PsgTicks p(301);
  p.play(0, 0, 1, 80, 1, 0x800, 8);
  p.flags(0, 0).note_taken = 1;
  for (uint32_t t = 1; t <= 300; ++t) p.play(0, t, t + 1, 80, 1, 0x800 - 2 * int32_t(t), 8);
  // 1 + 255 repeats, then 1 + 43 repeats
  EXPECT_EQ(encode(p, 0, 1, 300), (Bytes{0x22, 0xFE, 0x02, 0xFF, 0x32, 0x02, 0x2B}));
}

// Every tick changes the mixer and jumps the period: four bytes per tick.
PsgTicks four_bytes_per_tick(uint32_t n) {
  PsgTicks p(n);
  for (uint32_t t = 0; t < n; ++t) {
    p.play(0, t, t + 1, 80, t % 2 ? 3 : 1, t % 2 ? 0x300 : 0x100, 8);
  }
  return p;
}

TEST(ToneEncoder, PartMayFillButNotExceedTheSegmentBytes) {
  PsgTicks fits = four_bytes_per_tick(1024);
  EXPECT_EQ(encode(fits, 0, 0, 1024).size(), 4096u);

  PsgTicks over = four_bytes_per_tick(1025);
  prepare_tone_stream(over.ticks, over.tone);
  PartBytes part;
  Status status = encode_tone_segment(over.ticks, over.tone, Segment{0, 0, 1025, 0}, part);
  ASSERT_FALSE(status.is_ok());
  EXPECT_NE(status.message().find("PSG tone"), std::string::npos) << status.message();
  EXPECT_NE(status.message().find("4096"), std::string::npos) << status.message();
}

TEST(ToneEncoder, CutFlagsAreTheMacroNoteAndSlideEvents) {
  // Every logged flag starts a segment (volume and mixer changes are not logged as flags).
  using Set = void (*)(PsgTickFlagBits&);
  const std::vector<Set> flags = {[](PsgTickFlagBits& f) { f.ins_macro_restarted = 1; },
                                  [](PsgTickFlagBits& f) { f.note_taken = 1; },
                                  [](PsgTickFlagBits& f) { f.arp_restarted = 1; },
                                  [](PsgTickFlagBits& f) { f.bend_restarted = 1; },
                                  [](PsgTickFlagBits& f) { f.vol_macro_restarted = 1; },
                                  [](PsgTickFlagBits& f) { f.slide_set = 1; }};
  for (std::size_t i = 0; i < flags.size(); ++i) {
    SCOPED_TRACE(i);
    PsgTicks p(2);
    EXPECT_FALSE(tone_cut(p.ticks, 2, 1));
    flags[i](p.flags(1, 2));
    EXPECT_TRUE(tone_cut(p.ticks, 2, 1));
    EXPECT_FALSE(tone_cut(p.ticks, 1, 1));
  }
}

TEST(ToneEncoder, CodeLengths) {
  // first byte -> bytes of its code
  const std::vector<std::pair<uint8_t, int>> cases = {
      {0x08, 2}, {0x10, 1}, {0xF8, 1}, {0x84, 1}, {0x04, 1}, {0x0E, 1},
      {0x9E, 1}, {0x16, 3}, {0xF6, 3}, {0x02, 2}, {0x22, 2}, {0x32, 1},
      {0x62, 2}, {0xA2, 3}, {0xB2, 2}, {0x8A, 2}, {0xBA, 2}, {0x3A, 1}};
  for (const auto& [b, length] : cases) {
    SCOPED_TRACE(int(b));
    EXPECT_EQ(tone_code_length(b), length);
  }
}

}  // namespace
}  // namespace convzbl::testing
