// SCC instrument macros: the wave macro, pitch with note offsets and octave folding, and the
// volume macro, played through the replay and checked tick by tick.

#include <gtest/gtest.h>

#include "replay/scc/scc_replay_run.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

constexpr uint8_t kSelectInstrument0 = 0x00;

// Command row byte b0 for an effect of kind e with sub-parameter h, and for control row n.
constexpr uint8_t effect_row(int e, int h = 0) {
  return uint8_t(1 + (e | (h << 3)));
}
constexpr uint8_t control_row(int n) {
  return effect_row(7, n);
}

SongDescription song_with_instrument(int rows, const Macro& wave_macro) {
  SongDescription song = scc_song(rows);
  song.macro(0, 0) = wave_macro;
  song.pattern(0).tracks[0] = {masked_event(0, 0x90, {kSelectInstrument0, 49})};
  return song;
}

TEST(SccWaveMacro, WaveRowsLoadAndStopTheRun) {
  // Row 0 loads waveform 3; rows 1 and 2 run in one tick, the second loading wave_a.
  const auto song = song_with_instrument(
      3, row_macro({{0x00, 0x00, 0x03}, {0x00, 0x02, 0x00}, {0x00, 17, 0x00}}, 0xF7));
  const auto run = play_scc(song);
  EXPECT_EQ(run->channel(0).wave_b, 2u);
  EXPECT_EQ(run->channel(0).wave_load, 3u);
  EXPECT_EQ(run->channel(0).wave_pos, 3u);
  EXPECT_EQ(run->flags(0).wave_loaded, 1);
  EXPECT_EQ(run->wave(0), bank_wave(song, 2));
  EXPECT_EQ(run->channel(1).wave_a, 1u);
  EXPECT_EQ(run->channel(1).wave_load, 2u);
  EXPECT_EQ(run->channel(1).wave_pos, 9u);
  EXPECT_EQ(run->wave(1), bank_wave(song, 1));
  // The jump row sends the run back to row 0.
  EXPECT_EQ(run->channel(2).wave_load, 3u);
  EXPECT_EQ(run->channel(2).wave_pos, 3u);
}

TEST(SccWaveMacro, SuppressedEffectRowsRunInOneTickAndOnlyTheLastLoads) {
  // Amplify (amount 0) copies waveform 2 into the own waveform, not loaded; multiply by -1
  // reverses the own waveform, not loaded; quantize with first parameter 16, which counts
  // as setting 0, keeps it and loads it.
  const auto song = song_with_instrument(1, row_macro({{effect_row(1), 0x01, 0x82},
                                                       {effect_row(5), 0x10, 0x80 | 17},
                                                       {effect_row(3), 17, 17}},
                                                      0xF7));
  const auto run = play_scc(song);
  const Waveform source = bank_wave(song, 1);
  Waveform reversed{};
  for (int i = 0; i < kWaveBytes; ++i) reversed[i] = source[(32 - i) & 31];
  EXPECT_EQ(run->wave(0), reversed);
  EXPECT_EQ(run->channel(0).wave_load, 17u);
  EXPECT_EQ(run->channel(0).wave_pos, 9u);
  EXPECT_EQ(run->flags(0).fx_command, 2 * (effect_row(3) - 1) + 1);
  EXPECT_EQ(run->channel(0).wave_b, 0u);  // command rows store no source
}

// A zero source operand means bank waveform 1 for the single-source effects but the
// current waveform for the mix; the sources rows before set the current one to 4.
TEST(SccWaveMacro, ZeroSourceOperandOfCommandRows) {
  const struct {
    const char* name;
    uint8_t b0;
    int bank_index;
  } cases[] = {{"amplify", effect_row(1), 0}, {"mix, mode 0", effect_row(0), 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto song = song_with_instrument(
        1, row_macro({{control_row(2), 0x00, 0x04}, {c.b0, 0x01, 0x00}}, 0xFA));
    const auto run = play_scc(song);
    EXPECT_EQ(run->wave(0), bank_wave(song, c.bank_index));
    EXPECT_EQ(run->channel(0).wave_b, 3u);
  }
}

// Phase rows: step b1 - 1 (above 7 counts negative), phase from b2, bit 7 of b2 suppresses.
// A suppressed row lets the run go on, so the jump row brings it back twice in the tick.
TEST(SccWaveMacro, PhaseRowsSetAndStepThePhase) {
  const struct {
    uint8_t b1, b2;
    uint32_t phase, wave_load;
  } cases[] = {{0x00, 0x00, 1, 17}, {0x10, 0x03, 3, 17}, {0x03, 0x83, 6, 0}, {0x00, 0x80, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.b1) << " " << int(c.b2));
    const auto run =
        play_scc(song_with_instrument(1, row_macro({{effect_row(4), c.b1, c.b2}}, 0xFD)));
    EXPECT_EQ(run->channel(0).fx_phase, c.phase);
    EXPECT_EQ(run->channel(0).wave_load, c.wave_load);
  }
}

TEST(SccWaveMacro, CommandRowParameterIsMaskedForSettingEffects) {
  // First parameter b1 - 1: 15 silences, 16 acts as setting 0 and copies.
  const struct {
    uint8_t b1;
    bool silent;
  } cases[] = {{16, true}, {17, false}, {0x20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.b1));
    const auto song = song_with_instrument(1, row_macro({{effect_row(3), c.b1, 0x03}}, 0xFD));
    const auto run = play_scc(song);
    EXPECT_EQ(run->wave(0), c.silent ? Waveform{} : bank_wave(song, 2));
  }
}

TEST(SccWaveMacro, WaveSpeed0RunsOnlyOnRestart) {
  // Row 0 sets speed 0 and loads waveform 1; row 1 would load waveform 2.
  SongDescription song =
      song_with_instrument(5, row_macro({{control_row(1), 0x01, 0x01}, {0x00, 0x00, 0x02}}, 0xFA));
  song.pattern(0).tracks[0].push_back(short_event(3, 51));
  const auto run = play_scc(song);
  EXPECT_EQ(run->channel(0).wave_speed, 0u);
  EXPECT_EQ(run->channel(0).wave_load, 1u);
  EXPECT_EQ(run->flags(0).fx_command, 2 * (control_row(1) - 1) + 1);
  for (uint32_t t : {1u, 2u, 4u}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(run->channel(t).wave_load, 0u);
    EXPECT_EQ(run->channel(t).wave_pos, 3u);
  }
  EXPECT_EQ(run->flags(3).wave_macro_started, 1);
  EXPECT_EQ(run->channel(3).wave_load, 1u);
}

TEST(SccWaveMacro, RowsThatNeitherLoadNorStopTakeTwoJumps) {
  const auto song = song_with_instrument(2, row_macro({{0x00, 0x05, 0x00}}, 0xFD));
  const auto run = play_scc(song);
  EXPECT_EQ(run->ticks.tick_count, 2u);
  EXPECT_EQ(run->channel(1).wave_a, 4u);
  EXPECT_EQ(run->channel(1).wave_pos, 3u);
  EXPECT_EQ(run->channel(1).wave_load, 0u);
}

TEST(SccWaveMacro, InstrumentsSwitchingToEachOtherStopAfter1024Rows) {
  SongDescription song = song_with_instrument(2, row_macro({{control_row(3), 2, 0}}, 0xFD));
  song.macro(0, 1) = row_macro({{control_row(3), 1, 0}}, 0xFD);
  const auto run = play_scc(song);
  ASSERT_EQ(run->ticks.tick_count, 2u);
  // An even number of switches each tick lands back on instrument 0; the kept
  // instrument never changes.
  for (uint32_t t : {0u, 1u}) {
    EXPECT_EQ(run->channel(t).wave_macro, 1u);
    EXPECT_EQ(run->channel(t).instrument, 1u);
    EXPECT_EQ(run->channel(t).wave_pos, 0u);
  }
}

// Link row: a link above 5 counts as none and b2 only sets a source; a real link loads
// through b2 and stops the run. The parameter row keeps the low nibble of b1 - 1, and a
// switch row without a target stops the instrument after loading its b2 waveform.
TEST(SccWaveMacro, LinkParameterAndStopRows) {
  SongDescription song = scc_song(2);
  song.macro(0, 0) = row_macro({{control_row(0), 9, 3},
                                {control_row(0), 2, 0x83},
                                {control_row(4), 0x15, 0x86},
                                {control_row(3), 0, 4}},
                               0xF4);
  song.pattern(0).tracks[0] = {masked_event(0, 0x80, {kSelectInstrument0})};
  const auto run = play_scc(song);
  EXPECT_EQ(run->channel(0).wave_b, 2u);
  EXPECT_EQ(run->channel(0).wave_load, 3u);
  EXPECT_EQ(run->channel(0).wave_pos, 6u);
  EXPECT_EQ(run->flags(0).wave_loaded, 1);
  // Channel 0 plays channel 1's waveform, which loads nothing.
  EXPECT_EQ(run->wave(0), Waveform{});
  EXPECT_EQ(run->channel(1).fx_param, 4u);
  EXPECT_EQ(run->channel(1).wave_b, 3u);
  EXPECT_EQ(run->channel(1).wave_load, 4u);
  EXPECT_EQ(run->channel(1).wave_macro, 0u);
  EXPECT_EQ(run->channel(1).instrument, 0u);
  EXPECT_EQ(run->flags(1).fx_command, 2 * (control_row(3) - 1) + 1);
}

TEST(SccWaveMacro, SwitchToAbsentInstrumentStopsIt) {
  const auto run = play_scc(song_with_instrument(1, row_macro({{control_row(3), 9, 0}}, 0xFD)));
  EXPECT_EQ(run->channel(0).wave_macro, 0u);
  EXPECT_EQ(run->channel(0).instrument, 0u);
}

// Note number and note-offset row -> period register value (period - 1, 12 bits).
TEST(SccPitch, OctaveFolding) {
  const struct {
    uint8_t note;
    std::optional<uint8_t> offset_row;
    uint32_t period_register;
  } cases[] = {
      {49, std::nullopt, 427},
      {49, 2, 380},             // two semitones up
      {1, 127, 3623},           // C-0 minus one semitone is index 0, folded up to 12
      {110, std::nullopt, 24},  // folds to 98
      {120, std::nullopt, 13},  // folds to 108
      // Index 121 stands for note -7 and folds to 5, index 125 to 9; the register keeps
      // the low 12 bits of periods 5430 and 4310.
      {1, 120, (5430 - 1) & 0xFFF},
      {125, std::nullopt, (4310 - 1) & 0xFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.note) << " " << (c.offset_row ? *c.offset_row : -1));
    SongDescription song = scc_song(1);
    if (c.offset_row) song.macro(1, 0) = byte_macro({*c.offset_row}, 0xFF);
    song.pattern(0).tracks[0] = {short_event(0, c.note)};
    EXPECT_EQ(play_scc(song)->period(0), c.period_register);
  }
}

TEST(SccPitch, PeriodOffsetMacroRunsOnlyWithoutSlide) {
  SongDescription song = scc_song(3);
  // +3, then -2 and back to -2: bit 0 is the direction, bits 1-6 the amount.
  song.macro(2, 0) = byte_macro({0x06, 0x05}, 0xFF);
  song.pattern(0).tracks[0] = {short_event(0, 49), masked_event(2, 0x04, {0x12})};
  const auto run = play_scc(song);
  EXPECT_EQ(run->period(0), 430u);
  EXPECT_EQ(run->period(1), 425u);
  // With a slide the macro does not advance.
  EXPECT_EQ(run->period(2), 426u);
  EXPECT_EQ(run->channel(2).bend_pos, 2u);
}

// A portamento up to note 49 ends on the tick its offset would stop being negative: that
// tick plays the plain period, without the period offset, and the macro resumes after it.
TEST(SccPitch, PortamentoEndTickHasNoPeriodOffset) {
  SongDescription song = scc_song(27);
  song.macro(2, 0) = byte_macro({0x06, 0x0A}, 0xFE);  // +3, +5
  song.pattern(0).tracks[0] = {short_event(0, 51), masked_event(1, 0x14, {0x80 | 49, 0x22})};
  const auto run = play_scc(song);
  EXPECT_EQ(run->period(0), 381u + 3 - 1);
  EXPECT_EQ(run->channel(1).slide_mode, 5u);
  // Offset 381 - 428 = -47 rises by 2 on every tick from tick 1.
  for (uint32_t t = 1; t <= 23; ++t) EXPECT_EQ(run->period(t), 428 - 47 + 2 * t - 1) << t;
  EXPECT_EQ(run->channel(24).slide_mode, 0u);
  EXPECT_EQ(run->period(24), 427u);
  EXPECT_EQ(run->channel(24).bend_pos, 1u);
  EXPECT_EQ(run->period(25), 428u + 5 - 1);
  EXPECT_EQ(run->period(26), 428u + 3 - 1);
}

TEST(SccVolume, DecayRowFadesOneLevelPerRead) {
  SongDescription song = scc_song(18);
  song.macro(3, 0) = byte_macro({0x1F}, 0xFF);
  song.pattern(0).tracks[0] = {masked_event(0, 0x11, {49, 0x0F})};
  const auto run = play_scc(song);
  for (uint32_t t = 0; t < 18; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(run->registers(t).volume[0], t < 14 ? 14 - t : 0);
    EXPECT_EQ(run->channel(t).vol_fade, std::min<uint32_t>(t + 1, 15));
  }
}

TEST(SccVolume, ScalesByChannelVolumeAndAbsentMacroSilences) {
  SongDescription song = scc_song(2);
  song.macro(3, 1) = byte_macro({0x14}, 0xFF);  // level 10
  song.pattern(0).tracks[0] = {masked_event(0, 0x11, {49, 0x0F}),
                               masked_event(1, 0x03, {0x01, 0x06})};
  const auto run = play_scc(song);
  EXPECT_EQ(run->registers(0).volume[0], 0);  // macro 0 is absent
  EXPECT_EQ(run->registers(1).volume[0], 4);  // 10 * 6 / 15
}

TEST(SccVolume, ForwardJumpBeyondTheMacroWrapsInsideIt) {
  SongDescription song = scc_song(4);
  // The jump at row 1 targets row 129, past the macro's 128 bytes. The reader wraps to row 1
  // (the jump byte itself, level 0) and goes on with the empty rows behind it; it never
  // reads the next macro, whose row 1 would decay from level 15.
  song.macro(3, 0) = byte_macro({0x1E}, 0x80);
  song.macro(3, 1) = byte_macro({0x1E}, 0xFF);
  song.pattern(0).tracks[0] = {masked_event(0, 0x11, {49, 0x0F})};
  const auto run = play_scc(song);
  const uint8_t expected[] = {15, 0, 0, 0};
  for (uint32_t t = 0; t < 4; ++t) EXPECT_EQ(run->registers(t).volume[0], expected[t]) << t;
  EXPECT_EQ(run->channel(1).vol_pos, 2u);
}

}  // namespace
}  // namespace convzbl::testing
