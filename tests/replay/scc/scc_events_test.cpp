// SCC note events and commands, played through the replay and checked tick by tick.

#include <gtest/gtest.h>

#include "replay/scc/scc_replay_run.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

// An instrument whose wave macro loads bank waveform 1 on every tick.
Macro loading_instrument() {
  return row_macro({{0x00, 0x00, 0x01}}, 0xFD);
}

TEST(SccEvents, WaveformByteLoadsReloadsOrLeavesAlone) {
  SongDescription song = scc_song(5);
  song.pattern(0).tracks[0] = {masked_event(0, 0x20, {3}), masked_event(1, 0x20, {17}),
                               masked_event(2, 0x20, {0x85}), masked_event(3, 0x20, {0}),
                               masked_event(4, 0x20, {17})};
  const auto run = play_scc(song);
  const Waveform bank2 = bank_wave(song, 2);

  // tick, wave_b, wave_load, wave-loaded flag
  const struct {
    uint32_t tick, wave_b, wave_load;
    uint8_t loaded;
  } cases[] = {{0, 2, 3, 1}, {1, 2, 3, 1}, {2, 2, 0, 0}, {3, 255, 256, 1}, {4, 255, 256, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tick);
    EXPECT_EQ(run->channel(c.tick).wave_b, c.wave_b);
    EXPECT_EQ(run->channel(c.tick).wave_load, c.wave_load);
    EXPECT_EQ(run->flags(c.tick).wave_loaded, c.loaded);
    // Byte 0 gives a load word whose low byte is 0: the register keeps waveform 3.
    EXPECT_EQ(run->wave(c.tick), bank2);
  }
}

TEST(SccEvents, WaveformByteStopsTheInstrumentUnlessBit7IsSet) {
  SongDescription song = scc_song(3);
  song.macro(0, 0) = loading_instrument();
  song.pattern(0).tracks[0] = {masked_event(0, 0x90, {instrument(0), 49}),
                               masked_event(1, 0x20, {0x85}), masked_event(2, 0x20, {4})};
  const auto run = play_scc(song);

  EXPECT_EQ(run->channel(1).instrument, 1u);
  EXPECT_EQ(run->channel(1).wave_macro, 1u);
  EXPECT_EQ(run->wave(1), bank_wave(song, 0));
  EXPECT_EQ(run->channel(2).instrument, 0u);
  EXPECT_EQ(run->channel(2).wave_macro, 0u);
  EXPECT_EQ(run->wave(2), bank_wave(song, 3));
}

// A legato note with a slide byte glides from the previous note's period. The slide byte
// 0x27 (step 2, speed mask 32) does not move on tick 2, so the tick shows the set-up.
TEST(SccEvents, LegatoSlideSetsUpTonePortamento) {
  const struct {
    const char* name;
    uint8_t from_note, to_note;
    uint32_t mode, offset, period_register;
  } cases[] = {
      {"up", 49, 51, 7, 428 - 381, 427},
      {"down", 51, 49, 5, (381 - 428) & 0xFFFF, 380},
      {"same note", 49, 49, 0, 0, 427},
      // Note 115 has no period entry; it is looked up folded to 103 (period 19).
      {"above the table", 49, 115, 7, 428 - 19, 427},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SongDescription song = scc_song(4);
    song.pattern(0).tracks[0] = {short_event(0, c.from_note),
                                 masked_event(2, 0x14, {uint8_t(0x80 | c.to_note), 0x27})};
    const auto run = play_scc(song);
    EXPECT_EQ(run->channel(2).slide_mode, c.mode);
    EXPECT_EQ(run->channel(2).slide_offset, c.offset);
    EXPECT_EQ(run->channel(2).slide_step, 2u);
    EXPECT_EQ(run->channel(2).slide_speed, 32u);
    EXPECT_EQ(run->flags(2).slide_set, 1);
    EXPECT_EQ(run->period(2), c.period_register);
  }
}

TEST(SccEvents, TonePortamentoEndsOnTheNewNote) {
  SongDescription song = scc_song(30);
  song.pattern(0).tracks[0] = {short_event(0, 49), masked_event(1, 0x14, {0x80 | 51, 0x22})};
  const auto run = play_scc(song);
  // Offset 47 falls by 2 on every tick from tick 1 while it stays non-negative.
  for (uint32_t t = 1; t <= 23; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(run->channel(t).slide_mode, 7u);
    EXPECT_EQ(run->period(t), 381 + (47 - 2 * t) - 1);
  }
  EXPECT_EQ(run->channel(24).slide_mode, 0u);
  EXPECT_EQ(run->period(24), 380u);
  EXPECT_EQ(run->period(29), 380u);
}

TEST(SccEvents, SlideByteWithoutNoteContinuesTheRunningSlide) {
  SongDescription song = scc_song(5);
  song.pattern(0).tracks[0] = {masked_event(0, 0x14, {49, 0x1A}),   // down, step 1
                               masked_event(2, 0x04, {0x32}),       // up, step 3, no note
                               masked_event(4, 0x14, {49, 0x32})};  // up with a new note
  const auto run = play_scc(song);
  EXPECT_EQ(run->period(0), 428u);
  EXPECT_EQ(run->period(1), 429u);
  EXPECT_EQ(run->channel(2).slide_mode, 6u);
  EXPECT_EQ(run->channel(2).slide_offset, 0xFFFFu);  // 2 - 3
  EXPECT_EQ(run->period(2), 426u);
  EXPECT_EQ(run->period(3), 423u);
  // A new note starts the slide from its own period.
  EXPECT_EQ(run->channel(4).slide_offset, 0xFFFDu);
  EXPECT_EQ(run->period(4), 424u);
}

// What a new note restarts depends on whether the event before it forgot the instrument.
TEST(SccEvents, EffectCommandsForgetTheInstrumentButP1Of16KeepsIt) {
  const struct {
    const char* name;
    Event second;
    uint32_t instrument_after, wave_load_after;
    uint8_t restarted_by_note;
  } cases[] = {
      {"amplify", masked_event(1, 0x80, {effect(1)}), 0, 17, 0},
      {"mix", masked_event(1, 0x80, {effect(0, 8)}), 0, 17, 0},
      {"p1 = 16", masked_event(1, 0x40, {16}), 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SongDescription song = scc_song(3);
    song.macro(0, 0) = loading_instrument();
    song.pattern(0).tracks[0] = {masked_event(0, 0x90, {instrument(0), 49}), c.second,
                                 short_event(2, 51)};
    const auto run = play_scc(song);
    EXPECT_EQ(run->channel(1).wave_macro, 0u);
    EXPECT_EQ(run->channel(1).instrument, c.instrument_after);
    EXPECT_EQ(run->channel(1).wave_load, c.wave_load_after);
    EXPECT_EQ(run->flags(2).wave_macro_started, c.restarted_by_note);
    EXPECT_EQ(run->channel(2).wave_macro, c.restarted_by_note ? 1u : 0u);
  }
}

TEST(SccEvents, FreeRunningInstrumentIsNotRestartedByANewNote) {
  SongDescription song = scc_song(3);
  song.macro(0, 0) = row_macro({{0x00, 0x00, 0x01}, {0x00, 0x00, 0x02}}, 0xFA, true);
  song.pattern(0).tracks[0] = {masked_event(0, 0x90, {instrument(0), 49}), short_event(2, 51)};
  const auto run = play_scc(song);
  EXPECT_EQ(run->channel(0).instrument, 0x81u);
  EXPECT_EQ(run->channel(0).wave_macro, 0x81u);
  EXPECT_EQ(run->flags(2).wave_macro_started, 0);
  EXPECT_EQ(run->channel(2).wave_load, 1u);  // row 2 of the run, not row 0 again
}

// Control commands that set sources and the effect parameter; only 7/3 stops the instrument.
TEST(SccEvents, SourceAndParameterCommands) {
  const struct {
    const char* name;
    Bytes fields;
    uint32_t wave_a, wave_b, fx_param, instrument;
    uint8_t params_set;
  } cases[] = {
      {"7/2", {control(2), 5, 0x83}, 5, 2, 0, 1, 1},
      {"7/2 out of range", {control(2), 16, 0x80}, 0, 0, 0, 1, 1},
      {"7/3", {control(3), 5, 3}, 5, 2, 0, 0, 0},
      {"7/4", {control(4), 9, 4}, 0, 3, 9, 1, 1},
      {"7/4 out of range", {control(4), 16, 0}, 0, 0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SongDescription song = scc_song(2);
    song.macro(0, 0) = row_macro({{0x00, 0x00, 0x00}}, 0xFD);  // changes nothing
    song.pattern(0).tracks[0] = {masked_event(0, 0x80, {instrument(0)}),
                                 masked_event(1, 0xE0, c.fields)};
    const auto run = play_scc(song);
    EXPECT_EQ(run->channel(1).wave_a, c.wave_a);
    EXPECT_EQ(run->channel(1).wave_b, c.wave_b);
    EXPECT_EQ(run->channel(1).fx_param, c.fx_param);
    EXPECT_EQ(run->channel(1).instrument, c.instrument);
    EXPECT_EQ(run->flags(1).fx_params_set, c.params_set);
    EXPECT_EQ(run->channel(1).wave_load, 0u);
  }
}

// Kind 2 shapes the source (0x20 byte) through the bank waveform of the 0x40 byte; from
// h = 4 on it transforms nothing and loads the own waveform as it is.
TEST(SccEvents, TransformSourcesAndUnassignedTransforms) {
  SongDescription song = scc_song(3);
  song.pattern(0).tracks[0] = {masked_event(0, 0xE0, {effect(2, 0), 0x02, 0x05}),
                               masked_event(1, 0x20, {2}),
                               masked_event(2, 0xA0, {effect(2, 9), 0x07})};
  const auto run = play_scc(song);
  const Waveform source = bank_wave(song, 4), transfer = bank_wave(song, 2);
  Waveform shaped{};
  for (int i = 0; i < kWaveBytes; ++i) shaped[i] = transfer[(source[i] ^ 0x80) >> 3];
  EXPECT_EQ(run->wave(0), shaped);
  EXPECT_EQ(run->channel(0).fx_param, 2u);
  EXPECT_EQ(run->channel(0).wave_b, 4u);
  EXPECT_EQ(run->wave(1), bank_wave(song, 1));
  EXPECT_EQ(run->wave(2), shaped);
  EXPECT_EQ(run->channel(2).wave_b, 6u);
}

// Storing waveform 16 changes the replay's bank for the rest of the song, not the song.
TEST(SccEvents, StoreWaveform16) {
  SongDescription song = scc_song(3);
  song.pattern(0).tracks[0] = {masked_event(0, 0xE0, {effect(1), 0x00, 0x03}),  // copy of 3
                               masked_event(1, 0x80, {control(6)}), masked_event(2, 0x20, {16})};
  const auto run = play_scc(song);
  EXPECT_EQ(run->wave(2), bank_wave(song, 2));
  EXPECT_EQ(run->song.waveforms[15], bank_wave(song, 15));
}

TEST(SccEvents, PlaySampleSpeedByte) {
  // 0x20 byte -> wave_speed, state byte of the first frame tick
  const struct {
    std::optional<uint8_t> y;
    uint32_t speed;
    uint8_t state;
  } cases[] = {
      {std::nullopt, 1, 0x65}, {0, 128, 0x65}, {1, 1, 0x65},    {2, 1, 0x65},  {3, 2, 0x65},
      {8, 64, 0x65},           {9, 128, 0x65}, {16, 128, 0x65}, {17, 1, 0x65}, {0x83, 2, 0xE5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y ? int(*c.y) : -1);
    SongDescription song = scc_song(1);
    song.pattern(0).tracks[0] = {c.y ? masked_event(0, 0xF0, {control(7), 0x05, *c.y, 49})
                                     : masked_event(0, 0xD0, {control(7), 0x05, 49})};
    const auto run = play_scc(song);
    EXPECT_EQ(run->channel(0).wave_speed, c.speed);
    EXPECT_EQ(run->sample_tick(0).state, c.state);
    EXPECT_EQ(run->sample_events(0).started, 1);
  }
}

TEST(SccEvents, EffectParametersAndPhases) {
  // Phase mix: step 15 counts as -1, from phase (2 * 3 - 2) = 4; set phase: 1 + 2 * 3.
  const struct {
    const char* name;
    Event event;
    uint32_t phase;
    uint8_t params_set;
  } cases[] = {
      {"phase mix", masked_event(0, 0xE0, {effect(4), 0x0F, 0x03}), 3, 0},
      {"phase mix default step", masked_event(0, 0x80, {effect(4)}), 1, 0},
      {"feedback mix, suppressed phase", masked_event(0, 0xE0, {effect(6, 1), 0x02, 0x85}), 10, 0},
      {"set phase", masked_event(0, 0xE0, {control(5), 0x01, 0x03}), 7, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SongDescription song = scc_song(1);
    song.pattern(0).tracks[0] = {c.event};
    const auto run = play_scc(song);
    EXPECT_EQ(run->channel(0).fx_phase, c.phase);
    EXPECT_EQ(run->flags(0).fx_params_set, c.params_set);
  }
}

// The 0x40 byte of a single-source effect becomes the default amount of later ones; a
// source byte with bit 7 computes the waveform without loading it.
TEST(SccEvents, SuppressedEffectAndRememberedParameter) {
  SongDescription song = scc_song(3);
  song.pattern(0).tracks[0] = {
      masked_event(0, 0x20, {3}),
      masked_event(1, 0xE0, {effect(3), 0x0F, 0x82}),  // quantize 15 of waveform 2, kept
      masked_event(2, 0x80, {effect(3)})};             // quantize again, amount remembered
  const auto run = play_scc(song);
  EXPECT_EQ(run->channel(1).fx_param, 15u);
  EXPECT_EQ(run->channel(1).wave_b, 1u);
  EXPECT_EQ(run->channel(1).wave_load, 0u);
  EXPECT_EQ(run->flags(1).wave_loaded, 0);
  EXPECT_EQ(run->wave(1), bank_wave(song, 2));
  EXPECT_EQ(run->channel(2).wave_load, 17u);
  EXPECT_EQ(run->wave(2), Waveform{});
}

// Unassigned control commands do nothing, but the fields behind their parameters are read
// from their own bytes.
TEST(SccEvents, UnassignedControlCommandSkipsItsParameters) {
  SongDescription song = scc_song(2);
  song.macro(0, 0) = loading_instrument();
  song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
  song.pattern(0).tracks[0] = {masked_event(0, 0x80, {instrument(0)}),
                               masked_event(1, 0xF1, {0x8F, 0x33, 0x44, 49, 0x0C})};
  const auto run = play_scc(song);
  EXPECT_EQ(run->channel(1).note, 98u);
  EXPECT_EQ(run->channel(1).volume, 12u);
  EXPECT_EQ(run->channel(1).instrument, 1u);
  EXPECT_EQ(run->channel(1).wave_a, 0u);
  EXPECT_EQ(run->flags(1).vol_macro_restarted, 1);  // the note is a new note
  EXPECT_EQ(run->registers(1).volume[0], 12);
}

TEST(SccEvents, WaveLinkSharesOneChannelsWaveform) {
  SongDescription song = scc_song(4);
  auto& tracks = song.pattern(0).tracks;
  tracks[0] = {masked_event(0, 0x20, {3}), masked_event(3, 0x20, {2})};
  tracks[1] = {masked_event(0, 0xC0, {control(0), 1}), masked_event(2, 0x20, {5})};
  tracks[2] = {masked_event(0, 0xC0, {control(0), 1})};
  tracks[3] = {masked_event(0, 0xC0, {control(0), 5})};
  const auto run = play_scc(song);
  const Waveform bank1 = bank_wave(song, 1), bank2 = bank_wave(song, 2);
  for (int ch : {0, 1, 2}) EXPECT_EQ(run->wave(0, ch), bank2) << ch;
  EXPECT_EQ(run->wave(0, 3), Waveform{});  // its source channel 4 loads nothing
  // Channel 1's own load does not reach its register: it plays channel 0's waveform.
  EXPECT_EQ(run->channel(2, 1).wave_load, 5u);
  EXPECT_EQ(run->wave(2, 1), bank2);
  for (int ch : {0, 1, 2}) EXPECT_EQ(run->wave(3, ch), bank1) << ch;
}

}  // namespace
}  // namespace convzbl::testing
