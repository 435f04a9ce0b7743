#include <gtest/gtest.h>

#include <algorithm>

#include "replay/note_tables.h"
#include "replay/replay_run.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

uint32_t tone_period_of(int n) {
  return period_table()[n];
}
uint32_t envelope_period_of(int n) {
  return envelope_period_table()[n];
}

constexpr uint8_t kC4 = 0x31;  // note 49: tone period 428

// Mask fields of a tone event, in field order.
constexpr uint8_t kInstrument = 0x80, kEnvControl = 0x40, kShape = 0x20, kNote = 0x10,
                  kNoteOffset = 0x08, kSlide = 0x04, kVolumeMacro = 0x02, kVolume = 0x01;

uint8_t mode_byte(int mixer_mode) {
  return uint8_t(mixer_mode * 2 + 1);
}

TEST(PsgTone, NotesOfTheThreeChannelsReachTheirRegisters) {
  SongDescription song = psg_song(2);
  const uint8_t notes[3] = {kC4, 0x3A, 0x6C};  // indices 49, 58, 108
  for (int ch = 0; ch < 3; ++ch) {
    song.pattern(0).tracks[kToneColumn + ch] = {masked_event(
        0, kInstrument | kNote | kVolume, {mode_byte(1), notes[ch], uint8_t(0xF0 | (9 + ch))})};
  }
  auto run = play(song);
  for (int ch = 0; ch < 3; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(run->tone(0, ch).note, notes[ch] * 2u);
    EXPECT_EQ(run->tone(0, ch).volume, 9u + ch);  // the volume byte's low nibble
    EXPECT_EQ(run->tone_period(0, ch), tone_period_of(notes[ch]));
    EXPECT_EQ(run->reg(0, 8 + ch), scaled_volume(15, 9 + ch));
    EXPECT_EQ(run->tone_flags(0, ch).note_taken, 1);
    EXPECT_EQ(run->tone_flags(0, ch).volume_set, 1);
    EXPECT_EQ(run->tone_flags(0, ch).mixer_set, 1);
    EXPECT_EQ(run->tone_flags(0, ch).mixer_value, 1);
    EXPECT_EQ(run->tone_flags(1, ch).note_taken, 0);  // flags last one tick, state stays
    EXPECT_EQ(run->tone_period(1, ch), tone_period_of(notes[ch]));
  }
  EXPECT_EQ(run->reg(0, 7), 0x80 | 0x38);  // tones on, noise off
  // The second bank is never driven.
  for (int ch = 3; ch < 6; ++ch) EXPECT_EQ(run->tone(1, ch).note, 0u);
  EXPECT_EQ(run->reg(1, 7, 1), 0xBF);
}

// Envelope control 2 derives the envelope period (428 + 7) >> 4 = 27 in envelope mode; a
// silent channel writes none, so the AM channel's value is back in that tick.
TEST(PsgTone, NoteZeroSilencesAndKeepsTheToneRegisters) {
  constexpr uint32_t kAm = 0x0101;
  for (int mixer_mode : {1, 5}) {
    SCOPED_TRACE(mixer_mode);
    SongDescription song = psg_song(3);
    song.pattern(0).tracks[kToneColumn] = {
        masked_event(0, kInstrument | kEnvControl | kNote | kVolume,
                     {mode_byte(mixer_mode), 0x02, kC4, 0x0F}),
        short_event(1, 0x00)};
    song.pattern(0).tracks[kAmTrack] = {masked_event(0, 0x40, {0x01})};
    auto run = play(song);
    EXPECT_EQ(run->tone(1).note, 0u);
    EXPECT_EQ(run->tone_flags(1).note_taken, 1);
    EXPECT_EQ(run->tone_flags(1).vol_macro_restarted, 0);  // note 0 restarts no macro
    EXPECT_EQ(run->tone_flags(1).arp_restarted, 0);
    EXPECT_EQ(run->tone_period(1), 428u);
    EXPECT_EQ(run->reg(0, 8), mixer_mode == 5 ? 16 : 15);
    EXPECT_EQ(run->reg(1, 8), mixer_mode == 5 ? 16 : 0);
    EXPECT_EQ(run->envelope_period(0), mixer_mode == 5 ? 27u : kAm);
    EXPECT_EQ(run->envelope_period(1), kAm);
  }
}

TEST(PsgTone, WithoutVolumeMacroEntryTheLevelIsZero) {
  SongDescription song = psg_song(2);
  song.macros.erase({7, 0});
  song.macro(7, 2) = byte_macro({12 << 1}, 0xFF);
  song.pattern(0).tracks[kToneColumn] = {masked_event(0, kNote | kVolume, {kC4, 0x0F}),
                                         masked_event(1, kVolumeMacro, {0x02})};
  auto run = play(song);
  EXPECT_EQ(run->tone_period(0), 428u);
  EXPECT_EQ(run->reg(0, 8), 0);
  EXPECT_EQ(run->tone_flags(1).vol_macro_restarted, 1);
  EXPECT_EQ(run->reg(1, 8), 12);
}

TEST(PsgTone, NoteOffsetsWrapAndFoldIntoTheTable) {
  struct Case {
    uint8_t note;
    uint8_t offset;  // semitones, added modulo 128
    int index;
  };
  const std::vector<Case> cases = {
      {50, 0, 50},    {50, 127, 49},                // 127 is one semitone down
      {100, 10, 98},                                // 110 folds an octave down
      {108, 12, 108}, {108, 1, 97},  {1, 127, 12},  // index 0 folds an octave up
      {1, 122, 7},    // 123 lies below the bottom: wraps to -5, then up an octave
      {0x7F, 0, 11},  // 127 reads as -1 as well
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.note) << " + " << int(c.offset));
    SongDescription song = psg_song(1);
    song.macro(5, 0) = byte_macro({c.offset}, 0xFF);
    song.pattern(0).tracks[kToneColumn] = {short_event(0, c.note)};
    auto run = play(song);
    EXPECT_EQ(run->tone_period(0), tone_period_of(c.index) & 0xFFF);
  }
}

TEST(PsgTone, SlideBytesSetStepSpeedAndDirection) {
  struct Case {
    uint8_t slide;
    uint32_t mode, step, speed;
    std::vector<int> offsets;  // slide offset in ticks 0..11
  };
  const std::vector<Case> cases = {
      // Code 1: step x 4 on every tick; bit 3 set: down (the period grows).
      {0x19, 4, 4, 1, {4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48}},
      // Code 7: speed mask 32, which ticks 1, 5 and 9 of every 12 carry; up.
      {0x27, 6, 2, 32, {0, -2, -2, -2, -2, -4, -4, -4, -4, -6, -6, -6}},
      // Code 5: speed mask 8, which every odd tick carries.
      {0x1D, 4, 1, 8, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slide);
    SongDescription song = psg_song(12);
    song.pattern(0).tracks[kToneColumn] = {masked_event(0, kNote | kSlide, {kC4, c.slide})};
    auto run = play(song);
    EXPECT_EQ(run->tone(0).slide_mode, c.mode);
    EXPECT_EQ(run->tone(0).slide_step, c.step);
    EXPECT_EQ(run->tone(0).slide_speed, c.speed);
    EXPECT_EQ(run->tone_flags(0).slide_set, 1);
    EXPECT_EQ(run->tone_flags(1).slide_set, 0);
    for (uint32_t t = 0; t < 12; ++t) {
      EXPECT_EQ(run->tone_period(t), uint32_t(428 + c.offsets[t])) << t;
      EXPECT_EQ(run->tone(t).slide_offset, uint32_t(c.offsets[t]) & 0xFFFF) << t;
    }
  }
}

TEST(PsgTone, SlideWithoutNoteGoesOnAndNewNoteStartsAfresh) {
  struct Case {
    const char* what;
    Event second;
    std::vector<uint32_t> periods;
  };
  const std::vector<Case> cases = {
      {"slide only", masked_event(2, kSlide, {0x12}), {432, 436, 435, 434}},
      {"new note", masked_event(2, kNote | kSlide, {kC4, 0x12}), {432, 436, 427, 426}},
      {"note without slide ends it", short_event(2, kC4 | 0x80), {432, 436, 428, 428}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongDescription song = psg_song(4);
    song.pattern(0).tracks[kToneColumn] = {masked_event(0, kNote | kSlide, {kC4, 0x19}), c.second};
    auto run = play(song);
    for (uint32_t t = 0; t < 4; ++t) EXPECT_EQ(run->tone_period(t), c.periods[t]) << t;
  }
}

// Period-offset entry 0 adds 2 and entry 1 adds 3; a slide down of 4 a tick runs from tick 0.
TEST(PsgTone, SlideByteOfCodeZeroSelectsThePeriodOffsetMacro) {
  struct Case {
    const char* what;
    Event second;
    uint8_t bend_restarted;
    uint32_t bend_macro;
    std::vector<uint32_t> periods;
  };
  const std::vector<Case> cases = {
      {"with a note the slide stops",
       masked_event(2, kNote | kSlide, {kC4, 0x08}),
       1,
       1,
       {432, 436, 431, 431}},
      {"without a note the slide goes on",
       masked_event(2, kSlide, {0x08}),
       1,
       1,
       {432, 436, 440, 444}},
      {"legato note without slide byte",
       masked_event(2, kNote, {kC4 | 0x80}),
       0,
       0,
       {432, 436, 430, 430}},
      {"new note without slide byte", masked_event(2, kNote, {kC4}), 1, 0, {432, 436, 430, 430}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongDescription song = psg_song(4);
    song.macro(6, 0) = byte_macro({0x04}, 0xFF);
    song.macro(6, 1) = byte_macro({0x06}, 0xFF);
    song.pattern(0).tracks[kToneColumn] = {masked_event(0, kNote | kSlide, {kC4, 0x19}), c.second};
    auto run = play(song);
    EXPECT_EQ(run->tone_flags(2).bend_restarted, c.bend_restarted);
    EXPECT_EQ(run->tone(2).bend_macro, c.bend_macro);
    for (uint32_t t = 0; t < 4; ++t) EXPECT_EQ(run->tone_period(t), c.periods[t]) << t;
  }
}

// Note 49 plays 428, note 50 plays 404. The period-offset macro adds 2 whenever no slide
// runs; it rests during the glide and in the tick the glide reaches its note.
// Slide code 1 moves the offset by 4 x the step byte every tick: 0x41 by 16, 0x31 by 12.
TEST(PsgTone, PortamentoGlidesToTheLegatoNoteAndEnds) {
  struct Case {
    const char* what;
    uint8_t from, to, slide;
    std::vector<uint32_t> modes, periods;
  };
  const std::vector<Case> cases = {
      {"down to a shorter period", 49, 50, 0x41, {0, 7, 0, 0, 0}, {430, 412, 404, 406, 406}},
      {"up to a longer period", 50, 49, 0x41, {0, 5, 0, 0, 0}, {406, 420, 428, 430, 430}},
      {"same note", 49, 49, 0x41, {0, 0, 0, 0, 0}, {430, 430, 430, 430, 430}},
      // Falling onto 0 is not yet negative: the glide plays offset 0 and ends a tick later.
      {"down onto zero", 49, 50, 0x31, {0, 7, 7, 0, 0}, {430, 416, 404, 404, 406}},
      // Rising onto 0 is no longer negative: the glide ends there.
      {"up onto zero", 50, 49, 0x31, {0, 5, 0, 0, 0}, {406, 416, 428, 430, 430}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongDescription song = psg_song(5);
    song.macro(6, 0) = byte_macro({0x04}, 0xFF);
    song.pattern(0).tracks[kToneColumn] = {
        short_event(0, c.from), masked_event(1, kNote | kSlide, {uint8_t(0x80 | c.to), c.slide})};
    auto run = play(song);
    for (uint32_t t = 0; t < 5; ++t) {
      EXPECT_EQ(run->tone(t).slide_mode, c.modes[t]) << t;
      EXPECT_EQ(run->tone_period(t), c.periods[t]) << t;
    }
    // A legato note restarts no macro.
    EXPECT_EQ(run->tone_flags(1).note_taken, 1);
    EXPECT_EQ(run->tone_flags(1).vol_macro_restarted, 0);
    EXPECT_EQ(run->tone_flags(1).bend_restarted, 0);
  }
}

// A glide starts where the previous note sounds: a running slide's offset is its base, and
// channels whose notes pick envelope periods glide in the envelope period table.
TEST(PsgTone, PortamentoStartsFromTheRunningSlideInTheNotesTable) {
  struct Case {
    const char* what;
    Event first;
    uint8_t to;  // the legato note of tick 1
    std::vector<uint32_t> modes, tone, envelope;
  };
  constexpr uint32_t kAm = 0x0101;  // the AM channel's value, kept where no tone drives it
  const std::vector<Case> cases = {
      // Slide down 4 a tick: 432, then from 428 + 4 to 404 in steps of 16.
      {"running slide",
       masked_event(0, kNote | kSlide, {kC4, 0x19}),
       kC4 + 1,
       {4, 7, 0, 0},
       {432, 416, 404, 404},
       {kAm, kAm, kAm, kAm}},
      // Slide up 4 a tick: 424, and 424 lies below note 48's 453, so the glide rises. Taking
      // the sum 428 + 0xFFFC without its carry into bit 16 is what makes it start below.
      {"running slide up",
       masked_event(0, kNote | kSlide, {kC4, 0x11}),
       kC4 - 1,
       {6, 5, 0, 0},
       {424, 440, 453, 453},
       {kAm, kAm, kAm, kAm}},
      // Envelope periods of notes 13 and 14 are 428 and 404; the tone registers stay unwritten.
      {"envelope notes",
       masked_event(0, kInstrument | kEnvControl | kNote, {mode_byte(4), 0x80, 13}),
       14,
       {0, 7, 0, 0},
       {0, 0, 0, 0},
       {428, 412, 404, 404}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongDescription song = psg_song(4);
    song.pattern(0).tracks[kToneColumn] = {
        c.first, masked_event(1, kNote | kSlide, {uint8_t(0x80 | c.to), 0x41})};
    song.pattern(0).tracks[kAmTrack] = {masked_event(0, 0x40, {0x01})};
    auto run = play(song);
    for (uint32_t t = 0; t < 4; ++t) {
      EXPECT_EQ(run->tone(t).slide_mode, c.modes[t]) << t;
      EXPECT_EQ(run->tone_period(t), c.tone[t]) << t;
      EXPECT_EQ(run->envelope_period(t), c.envelope[t]) << t;
    }
  }
}

// Whether a note restarts the macros is read from the note byte, which lies behind the
// instrument, envelope control and shape bytes; their own bit 7 says nothing about it.
TEST(PsgTone, NoteBehindEarlierFieldsDecidesTheRestarts) {
  struct Case {
    const char* what;
    Bytes fields;
    uint8_t restarted;
  };
  const std::vector<Case> cases = {
      {"legato note", {mode_byte(1), 0x00, 0x00, 0x80 | 0x32}, 0},
      {"new note", {mode_byte(1), 0x80, 0x80, 0x32}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongDescription song = psg_song(2);
    song.pattern(0).tracks[kToneColumn] = {
        short_event(0, kC4), masked_event(1, kInstrument | kEnvControl | kShape | kNote, c.fields)};
    auto run = play(song);
    EXPECT_EQ(run->tone(1).note, 0x64u);
    EXPECT_EQ(run->tone_flags(1).note_taken, 1);
    EXPECT_EQ(run->tone_flags(1).arp_restarted, c.restarted);
    EXPECT_EQ(run->tone_flags(1).bend_restarted, c.restarted);
    EXPECT_EQ(run->tone_flags(1).vol_macro_restarted, c.restarted);
  }
}

TEST(PsgTone, EnvelopeControlDerivesOnePeriodFromTheOther) {
  constexpr uint32_t kAm = 0x0101;  // the AM channel's value, kept where no tone drives it
  const uint32_t e = envelope_period_of(49);
  struct Case {
    int mixer_mode;
    uint8_t env_control;
    uint32_t tone, envelope;  // tone 0: the tone registers are never written
    uint8_t note = kC4;
  };
  const std::vector<Case> cases = {
      {5, 0x00, 428, (428 + 31) >> 6},
      {5, 0x02, 428, (428 + 7) >> 4},
      {5, 0x03, 428, (428 + 3) >> 3},
      {5, 0x04, 428, (428 + 2) >> 2},
      {4, 0x05, 0, (428 + 1) >> 1},
      {6, 0x06, 0, 428},
      {5, 0x07, 428, 856},
      {5, 0x07, 3420, 6840, 13},  // register 12 takes the whole high byte 0x1A
      {5, 0x0A, 428, kAm},
      {1, 0x02, 428, kAm},
      {5, 0x82, (e * 16) & 0xFFF, e},
      {4, 0x80, 0, e},
      {5, 0x86, e, e},
      {5, 0x87, e >> 1, e},
      {5, 0x88, e * 8, kAm},
      {1, 0x80, (e * 64) & 0xFFF, e},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "mode " << c.mixer_mode << " control " << int(c.env_control));
    SongDescription song = psg_song(1);
    song.pattern(0).tracks[kToneColumn] = {
        masked_event(0, kInstrument | kEnvControl | kNote | kVolume,
                     {mode_byte(c.mixer_mode), c.env_control, c.note, 0x0F})};
    song.pattern(0).tracks[kAmTrack] = {masked_event(0, 0x40, {0x01})};
    auto run = play(song);
    EXPECT_EQ(run->tone_period(0), c.tone);
    EXPECT_EQ(run->envelope_period(0), c.envelope);
    EXPECT_EQ(run->reg(0, 8), (c.mixer_mode & 4) ? 16 : 15);
  }
}

TEST(PsgTone, InstrumentMacroRowsSetModeControlAndShape) {
  SongDescription song = psg_song(5);
  // Row 0 keeps the mode, sets control 0x82 and shape 4; row 1 sets mode 1; then loop.
  song.macro(4, 0) = row_macro({{0x00, 0x83, 0x05}, {0x02, 0x00, 0x00}}, 0xFA);
  song.pattern(0).tracks[kToneColumn] = {masked_event(0, kInstrument, {mode_byte(5)}),
                                         masked_event(1, kInstrument | kNote, {0x00, kC4})};
  auto run = play(song);
  EXPECT_EQ(run->tone(0).ins_macro, 0u);
  EXPECT_EQ(run->tone(0).mixer_mode, 5u);

  const uint32_t ins_pos[5] = {0, 3, 6, 3, 6};
  const uint32_t mode[5] = {5, 5, 1, 1, 1};  // row 1 sets 1, and row 0 leaves it so
  const uint8_t shape_written[5] = {0, 1, 0, 0, 0};
  for (uint32_t t = 0; t < 5; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(run->tone(t).ins_pos, ins_pos[t]);
    EXPECT_EQ(run->tone(t).mixer_mode, mode[t]);
    EXPECT_EQ(run->aux(t).shape_written, shape_written[t]);
  }
  EXPECT_EQ(run->tone(1).ins_macro, 1u);
  EXPECT_EQ(run->tone_flags(1).ins_macro_restarted, 1);
  EXPECT_EQ(run->tone(1).env_control, 0x82u);
  EXPECT_EQ(run->tone(1).shape_cmd, 5u);
  EXPECT_EQ(run->tone(2).shape_cmd, 0u);
  EXPECT_EQ(run->reg(1, 13), 4);
  EXPECT_EQ(run->reg(4, 13), 4);
}

// Row 0x3F: level bits 15 (bit 5 is not one of them) and a fade step on every tick. Selecting
// the entry again in tick 17 starts the fade afresh.
TEST(PsgTone, VolumeMacroFadesToSilenceAndTheFadeStopsAtFifteen) {
  SongDescription song = psg_song(18);
  song.macro(7, 1) = byte_macro({0x3F}, 0xFF);
  song.pattern(0).tracks[kToneColumn] = {
      masked_event(0, kNote | kVolumeMacro | kVolume, {kC4, 0x01, 0x0F}),
      masked_event(17, kVolumeMacro, {0x01})};
  auto run = play(song);
  for (uint32_t t = 0; t < 18; ++t) {
    SCOPED_TRACE(t);
    const uint32_t fade = t == 17 ? 1 : std::min<uint32_t>(t + 1, 15);
    EXPECT_EQ(run->tone(t).vol_fade, fade);
    EXPECT_EQ(run->reg(t, 8), 15 - fade);
  }
}

// Each kind of macro: tick 0 selects entry 2, of four rows and a jump, and tick 2 takes a new
// note, which starts the macro again unless the entry is free-running.
TEST(PsgTone, NewNoteRestartsEachMacroKindUnlessFreeRunning) {
  struct Kind {
    const char* what;
    int type;
    uint8_t mask, byte;  // the field that selects entry 2; bits beyond the entry are ignored
    uint32_t selector;   // without the free-running mark
    uint32_t PsgChannel::*selector_word;
    uint32_t PsgChannel::*pos;
    uint8_t PsgTickFlags::*flag;
    uint32_t row_size;
  };
  const std::vector<Kind> kinds = {
      {"instrument", 4, kInstrument, 0x24, 3, &PsgChannel::ins_macro, &PsgChannel::ins_pos,
       &PsgTickFlags::ins_macro_restarted, 3},
      {"note offset", 5, kNoteOffset, 0x12, 2, &PsgChannel::arp_macro, &PsgChannel::arp_pos,
       &PsgTickFlags::arp_restarted, 1},
      {"period offset", 6, kSlide, 0x90, 2, &PsgChannel::bend_macro, &PsgChannel::bend_pos,
       &PsgTickFlags::bend_restarted, 1},
      {"volume", 7, kVolumeMacro, 0x12, 2, &PsgChannel::vol_macro, &PsgChannel::vol_pos,
       &PsgTickFlags::vol_macro_restarted, 1},
  };
  for (const Kind& k : kinds) {
    for (bool free_running : {false, true}) {
      SCOPED_TRACE(::testing::Message() << k.what << (free_running ? " free-running" : ""));
      SongDescription song = psg_song(3);
      song.macro(k.type, 2) =
          k.type == 4 ? row_macro({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0xF4, free_running)
                      : byte_macro({0, 0, 0, 0}, 0xFC, free_running);
      const Bytes fields = k.mask > kNote ? Bytes{k.byte, kC4} : Bytes{kC4, k.byte};
      song.pattern(0).tracks[kToneColumn] = {masked_event(0, kNote | k.mask, fields),
                                             masked_event(2, kNote, {kC4})};
      auto run = play(song);
      EXPECT_EQ(run->tone(0).*k.selector_word, k.selector | (free_running ? 0x80u : 0u));
      EXPECT_EQ(run->tone_flags(0).*k.flag, 1);
      EXPECT_EQ(run->tone(0).*k.pos, k.row_size);
      EXPECT_EQ(run->tone_flags(2).*k.flag, free_running ? 0 : 1);
      EXPECT_EQ(run->tone(2).*k.pos, (free_running ? 3 : 1) * k.row_size);
    }
  }
}

// An instrument entry the song does not have does nothing, and its rows are not counted.
TEST(PsgTone, AbsentInstrumentEntryRunsNoRows) {
  SongDescription song = psg_song(2);
  song.pattern(0).tracks[kToneColumn] = {masked_event(0, kInstrument | kNote, {0x04, kC4})};
  auto run = play(song);
  EXPECT_EQ(run->tone(1).ins_macro, 3u);
  EXPECT_EQ(run->tone(1).ins_pos, 0u);
}

TEST(PsgTone, NewNotesRestartMacrosUnlessFreeRunning) {
  struct Case {
    bool free_running;
    uint8_t third_note;
    uint8_t volume_restarted, others_restarted;
    std::vector<uint8_t> levels;  // the volume macro fades one step a tick
  };
  const std::vector<Case> cases = {
      {false, kC4, 1, 1, {14, 13, 14, 13}},
      {false, kC4 | 0x80, 0, 0, {14, 13, 12, 11}},  // legato
      {true, kC4, 0, 1, {14, 13, 12, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.free_running << " " << int(c.third_note));
    SongDescription song = psg_song(4);
    song.macro(7, 0) = byte_macro({0x1F}, 0xFF, c.free_running);
    // Selecting the entry marks it free-running; the reset selector carries no mark.
    song.pattern(0).tracks[kToneColumn] = {
        masked_event(0, kNote | kVolumeMacro | kVolume, {kC4, 0x00, 0x0F}),
        short_event(2, c.third_note)};
    auto run = play(song);
    EXPECT_EQ(run->tone(0).vol_macro, c.free_running ? 0x80u : 0u);
    EXPECT_EQ(run->tone_flags(0).vol_macro_restarted, 1);
    EXPECT_EQ(run->tone_flags(2).vol_macro_restarted, c.volume_restarted);
    EXPECT_EQ(run->tone_flags(2).arp_restarted, c.others_restarted);
    EXPECT_EQ(run->tone_flags(2).bend_restarted, c.others_restarted);
    for (uint32_t t = 0; t < 4; ++t) EXPECT_EQ(run->reg(t, 8), c.levels[t]) << t;
  }
}

// A jump beyond the entry's 128 bytes wraps to the entry's start instead of reading the next
// entry.
TEST(PsgTone, MacroPositionsPastTheEntryWrapToItsStart) {
  SongDescription song = psg_song(130);
  song.macro(7, 0) = byte_macro({15 << 1}, 0x80);  // jumps from position 1 to 129
  song.macro(7, 1) = byte_macro({9 << 1}, 0xFF);   // the bytes behind entry 0
  song.pattern(0).tracks[kToneColumn] = {masked_event(0, kNote | kVolume, {kC4, 0x0F})};
  auto run = play(song);
  ASSERT_EQ(run->ticks.tick_count, 130u);
  EXPECT_EQ(run->reg(0, 8), 15);
  EXPECT_EQ(run->reg(1, 8), 0);  // the jump row itself, read again at 129
  for (uint32_t t = 2; t < 128; ++t) ASSERT_EQ(run->reg(t, 8), 0) << t;
  EXPECT_EQ(run->tone(127).vol_pos, 256u);
  EXPECT_EQ(run->reg(128, 8), 15);  // position 256 reads row 0
  EXPECT_EQ(run->reg(129, 8), 0);
}

}  // namespace
}  // namespace convzbl::testing
