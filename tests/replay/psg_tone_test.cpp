#include <gtest/gtest.h>

#include "replay/note_tables.h"
#include "replay_run.h"

namespace convzbl::testing {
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
    song.pattern(0).tracks[kToneColumn + ch] = {
        masked_event(0, kInstrument | kNote | kVolume, {mode_byte(1), notes[ch], uint8_t(9 + ch)})};
  }
  auto run = play(song);
  for (int ch = 0; ch < 3; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(run->tone(0, ch).note, notes[ch] * 2u);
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

TEST(PsgTone, NoteZeroSilencesAndKeepsTheToneRegisters) {
  for (int mixer_mode : {1, 5}) {
    SCOPED_TRACE(mixer_mode);
    SongDescription song = psg_song(3);
    song.pattern(0).tracks[kToneColumn] = {
        masked_event(0, kInstrument | kNote | kVolume, {mode_byte(mixer_mode), kC4, 0x0F}),
        short_event(1, 0x00)};
    auto run = play(song);
    EXPECT_EQ(run->tone(1).note, 0u);
    EXPECT_EQ(run->tone_flags(1).note_taken, 1);
    EXPECT_EQ(run->tone_period(1), 428u);
    EXPECT_EQ(run->reg(0, 8), mixer_mode == 5 ? 16 : 15);
    EXPECT_EQ(run->reg(1, 8), mixer_mode == 5 ? 16 : 0);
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

// Note 49 plays 428, note 50 plays 404. The period-offset macro adds 2 whenever no slide
// runs; it rests during the glide and in the tick the glide reaches its note.
TEST(PsgTone, PortamentoGlidesToTheLegatoNoteAndEnds) {
  struct Case {
    const char* what;
    uint8_t from, to;
    std::vector<uint32_t> modes, periods;
  };
  const std::vector<Case> cases = {
      {"down to a shorter period", 49, 50, {0, 7, 0, 0}, {430, 412, 404, 406}},
      {"up to a longer period", 50, 49, {0, 5, 0, 0}, {406, 420, 428, 430}},
      {"same note", 49, 49, {0, 0, 0, 0}, {430, 430, 430, 430}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SongDescription song = psg_song(4);
    song.macro(6, 0) = byte_macro({0x04}, 0xFF);
    // Slide code 1 with step 4 x 4 = 16 every tick.
    song.pattern(0).tracks[kToneColumn] = {
        short_event(0, c.from), masked_event(1, kNote | kSlide, {uint8_t(0x80 | c.to), 0x41})};
    auto run = play(song);
    for (uint32_t t = 0; t < 4; ++t) {
      EXPECT_EQ(run->tone(t).slide_mode, c.modes[t]) << t;
      EXPECT_EQ(run->tone_period(t), c.periods[t]) << t;
    }
    // A legato note restarts no macro.
    EXPECT_EQ(run->tone_flags(1).note_taken, 1);
    EXPECT_EQ(run->tone_flags(1).vol_macro_restarted, 0);
    EXPECT_EQ(run->tone_flags(1).bend_restarted, 0);
  }
}

TEST(PsgTone, EnvelopeControlDerivesOnePeriodFromTheOther) {
  constexpr uint32_t kAm = 0x0101;  // the AM channel's value, kept where no tone drives it
  const uint32_t e = envelope_period_of(49);
  struct Case {
    int mixer_mode;
    uint8_t env_control;
    uint32_t tone, envelope;  // tone 0: the tone registers are never written
  };
  const std::vector<Case> cases = {
      {5, 0x00, 428, (428 + 31) >> 6},
      {5, 0x02, 428, (428 + 7) >> 4},
      {5, 0x03, 428, (428 + 3) >> 3},
      {5, 0x04, 428, (428 + 2) >> 2},
      {4, 0x05, 0, (428 + 1) >> 1},
      {6, 0x06, 0, 428},
      {5, 0x07, 428, 856},
      {5, 0x0A, 428, kAm},
      {1, 0x02, 428, kAm},
      {5, 0x82, (e * 16) & 0xFFF, e},
      {4, 0x80, 0, e},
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
                     {mode_byte(c.mixer_mode), c.env_control, kC4, 0x0F})};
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
