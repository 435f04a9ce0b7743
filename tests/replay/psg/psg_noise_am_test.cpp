#include <gtest/gtest.h>

#include "replay/note_tables.h"
#include "replay/replay_run.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

constexpr uint8_t kMacroField = 0x80, kValueField = 0x40, kLowField = 0x20;

TEST(PsgNoise, ValueEventSetsBaseValueAndRegister) {
  SongDescription song = psg_song(3);
  song.pattern(0).tracks[kNoiseTrack] = {masked_event(0, kValueField, {0x25})};
  auto run = play(song);
  for (uint32_t t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(run->noise(t).base, 5u);  // five bits of the byte
    EXPECT_EQ(run->noise(t).value, 5u);
    EXPECT_EQ(run->reg(t, 6), 5);
    EXPECT_EQ(run->aux(t).noise_value_set, t == 0 ? 1 : 0);
  }
}

TEST(PsgNoise, MacroRowsMoveValueAndBase) {
  struct Case {
    uint8_t base, row;
    uint32_t value, new_base;
  };
  const std::vector<Case> cases = {
      {2, 0x0E, 0, 0},                      // amount 3, subtract, kept: clamps at 0
      {9, 0x7C, 31, 31},                    // amount 31, add: clamps at 31
      {2, 0x0D, 5, 2},                      // amount 3, add, this tick only
      {20, 0x2A, 10, 10}, {7, 0x00, 7, 7},  // no change
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.base) << " row " << int(c.row));
    SongDescription song = psg_song(1);
    song.macro(8, 0) = byte_macro({c.row}, 0xFF);
    song.pattern(0).tracks[kNoiseTrack] = {
        masked_event(0, kMacroField | kValueField, {0x00, c.base})};
    auto run = play(song);
    EXPECT_EQ(run->noise(0).macro, 1u);
    EXPECT_EQ(run->aux(0).noise_macro_set, 1);
    EXPECT_EQ(run->noise(0).value, c.value);
    EXPECT_EQ(run->noise(0).base, c.new_base);
    EXPECT_EQ(run->reg(0, 6), c.value);
  }
}

TEST(PsgNoise, EventsSelectRestartAndStopTheMacro) {
  SongDescription song = psg_song(6);
  song.macro(8, 1) = byte_macro({0x04, 0x04, 0x08}, 0xFD);                      // +1, +1, +2, loop
  song.pattern(0).tracks[kNoiseTrack] = {short_event(0, 0x01),                  // select entry 1
                                         masked_event(2, kValueField, {0x00}),  // restart, base 0
                                         short_event(4, 0x10)};  // 16 or more: macro off
  auto run = play(song);
  const uint32_t value[6] = {1, 2, 1, 2, 2, 2};
  const uint8_t started[6] = {1, 0, 1, 0, 0, 0};
  for (uint32_t t = 0; t < 6; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(run->noise(t).value, value[t]);
    EXPECT_EQ(run->aux(t).noise_macro_set, started[t]);
  }
  EXPECT_EQ(run->noise(4).macro, 0u);
}

TEST(PsgAm, EventFieldsGiveTheEnvelopePeriod) {
  const auto& e = envelope_period_table();
  struct Case {
    uint8_t mask;
    Bytes fields;
    uint32_t value;
  };
  const std::vector<Case> cases = {
      {kValueField | kLowField, {0x01, 0x80}, 0x0180},
      {kValueField, {0x01}, 0x0101},  // without a low byte the high byte is repeated
      {kValueField | kLowField, {0xF1, 0x80}, 0xF180},  // register 12 takes all eight bits
      {kLowField, {0x00}, e[1]},                        // a note, counted from entry 1
      {kLowField, {106}, e[107]},
      {kLowField, {107}, e[108]},
      {kLowField, {108}, e[108]},   // past the table: its last entry
      {kLowField, {0xFF}, e[108]},  // bit 7 is not part of the note
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.mask) << " " << int(c.fields[0]));
    SongDescription song = psg_song(3);
    // The event behind is read from the right byte only when the fields took theirs.
    song.pattern(0).tracks[kAmTrack] = {masked_event(0, c.mask, c.fields),
                                        masked_event(2, kValueField, {0x03})};
    auto run = play(song);
    EXPECT_EQ(run->am(0).value, c.value);
    EXPECT_EQ(run->am(0).base, c.value);
    EXPECT_EQ(run->aux(0).am_value_set, 1);
    EXPECT_EQ(run->aux(1).am_value_set, 0);
    // No tone channel drives the envelope, so its registers follow the AM channel.
    EXPECT_EQ(run->envelope_period(0), c.value);
    EXPECT_EQ(run->envelope_period(1), c.value);
    EXPECT_EQ(run->am(2).value, 0x0303u);
  }
}

TEST(PsgAm, MacroRowsAddAndSubtractAmounts) {
  SongDescription song = psg_song(6);
  // Subtract 16 and keep; add 256 for one tick only; loop.
  song.macro(9, 0) = row_macro({{0x02, 0x00, 0x10}, {0x01, 0x01, 0x00}}, 0xFA);
  song.pattern(0).tracks[kAmTrack] = {
      masked_event(0, kMacroField | kValueField, {0x00, 0x02}),  // value 0x0202
      masked_event(4, kMacroField, {0x10})};                     // macro off
  auto run = play(song);
  const uint32_t value[6] = {0x01F2, 0x02F2, 0x01E2, 0x02E2, 0x02E2, 0x02E2};
  const uint32_t base[6] = {0x01F2, 0x01F2, 0x01E2, 0x01E2, 0x01E2, 0x01E2};
  for (uint32_t t = 0; t < 6; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(run->am(t).value, value[t]);
    EXPECT_EQ(run->am(t).base, base[t]);
    EXPECT_EQ(run->envelope_period(t), value[t]);
  }
  EXPECT_EQ(run->aux(0).am_macro_set, 1);
  EXPECT_EQ(run->am(4).macro, 0u);
}

TEST(PsgAm, MacroRowsWrapInSixteenBitsAndControlZeroChangesNothing) {
  struct Case {
    uint8_t high, control;
    uint32_t value, base;
  };
  const std::vector<Case> cases = {
      {0xFF, 0x01, 0x0100, 0xFF00},  // 0xFF00 + 0x0200, this tick only
      {0x01, 0x02, 0xFF00, 0xFF00},  // 0x0100 - 0x0200, kept
      {0x12, 0x00, 0x1200, 0x1200},  // control 0 ignores the amount
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.control));
    SongDescription song = psg_song(1);
    song.macro(9, 0) = row_macro({{c.control, 0x02, 0x00}}, 0xFD);
    song.pattern(0).tracks[kAmTrack] = {
        masked_event(0, kMacroField | kValueField | kLowField, {0x00, c.high, 0x00})};
    auto run = play(song);
    EXPECT_EQ(run->am(0).value, c.value);
    EXPECT_EQ(run->am(0).base, c.base);
    EXPECT_EQ(run->envelope_period(0), c.value);
  }
}

TEST(PsgAm, MaskedEventWithoutMacroFieldRestartsUnlessFreeRunning) {
  for (bool free_running : {false, true}) {
    SCOPED_TRACE(free_running);
    SongDescription song = psg_song(3);
    song.macro(9, 0) = row_macro({{0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}}, 0xFA, free_running);
    song.pattern(0).tracks[kAmTrack] = {short_event(0, 0x00), masked_event(1, kValueField, {1})};
    auto run = play(song);
    EXPECT_EQ(run->am(0).macro, free_running ? 0x81u : 0x01u);
    EXPECT_EQ(run->am(1).pos, free_running ? 6u : 3u);
    EXPECT_EQ(run->aux(1).am_macro_set, free_running ? 0 : 1);
  }
}

TEST(PsgMixer, ToneAndNoiseBitsOfEachChannel) {
  SongDescription song = psg_song(1);
  const int modes[3] = {1, 2, 3};  // tone only, noise only, both
  for (int ch = 0; ch < 3; ++ch) {
    song.pattern(0).tracks[kToneColumn + ch] = {
        masked_event(0, 0x80, {uint8_t(modes[ch] * 2 + 1)})};
  }
  auto run = play(song);
  EXPECT_EQ(run->reg(0, 7), 0x80 | 0x08 | 0x02);  // A's noise off, B's tone off
  EXPECT_EQ(run->reg(0, 7, 1), 0xBF);             // the second bank has everything off
  EXPECT_EQ(run->reg(0, 11, 1), 0);
  EXPECT_EQ(run->reg(0, 12, 1), 0);
}

// Shape commands of channels A, B, C (0 = none) in two ticks.
TEST(PsgMixer, ShapeCommands) {
  struct Case {
    const char* what;
    std::array<std::array<int, 3>, 2> commands;  // -1 = no command
    std::array<uint8_t, 2> shape, written;
  };
  const std::vector<Case> cases = {
      {"last channel wins", {{{3, -1, 5}, {-1, -1, -1}}}, {5, 5}, {1, 0}},
      {"repeated shape", {{{3, -1, -1}, {3, -1, -1}}}, {3, 3}, {1, 0}},
      {"forced repeat", {{{3, -1, -1}, {0x83, -1, -1}}}, {3, 3}, {1, 1}},
      {"only the low nibble is kept", {{{0x13, -1, -1}, {3, -1, -1}}}, {3, 3}, {1, 0}},
      {"0xFF later cancels the tick", {{{3, 0xFF, -1}, {-1, -1, -1}}}, {0, 0}, {0, 0}},
      {"0xFF earlier is overruled", {{{0xFF, 4, -1}, {-1, -1, -1}}}, {4, 4}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongDescription song = psg_song(2);
    for (int ch = 0; ch < 3; ++ch) {
      Track& track = song.pattern(0).tracks[kToneColumn + ch];
      for (int t = 0; t < 2; ++t) {
        if (c.commands[t][ch] >= 0)
          track.push_back(masked_event(t, 0x20, {uint8_t(c.commands[t][ch])}));
      }
    }
    auto run = play(song);
    for (uint32_t t = 0; t < 2; ++t) {
      EXPECT_EQ(run->reg(t, 13), c.shape[t]) << t;
      EXPECT_EQ(run->aux(t).shape_written, c.written[t]) << t;
    }
  }
}

}  // namespace
}  // namespace convzbl::testing
