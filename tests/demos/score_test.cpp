/*
 * Checks the text notation that demo songs are written in. note_number turns a note name into a
 * number, read_score places notes on rows, and scc_track and psg_track combine such a text with a
 * voice into events. An event's mask has one bit for each field present, and the field bytes
 * follow from the highest bit down.
 */
#include "demos/score.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

TEST(Score, NoteNamesCountSemitonesFromCZero) {
  // The number is 12 times the octave plus the semitone plus 1: A-4 gives 48 + 9 + 1 = 58. That
  // leaves 0 free for the note-off sign.
  const std::vector<std::pair<std::string, int>> cases = {{"C-0", 1},  {"C-4", 49},  {"A-4", 58},
                                                          {"F#3", 43}, {"B-8", 108}, {"G#4", 57}};
  for (const auto& [name, number] : cases) EXPECT_EQ(note_number(name), number) << name;
  for (const char* bad : {"H-4", "E#4", "C-9", "C4", "c-4", "C-44"}) {
    EXPECT_THROW(note_number(bad), std::invalid_argument) << bad;
  }
}

TEST(Score, TokensAreRowsAndBarLinesAreNot) {
  // The bar line and the line break take no row, while each dot does, so E-4m lands on row 5.
  const std::vector<ScoreNote> notes = read_score("A-4 . | ~C-5 ^\n . E-4m");
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].row, 0);
  EXPECT_EQ(notes[1].row, 2);
  EXPECT_TRUE(notes[1].legato);
  EXPECT_EQ(notes[1].note, 61);
  EXPECT_EQ(notes[2].row, 3);
  EXPECT_EQ(notes[2].note, 0);
  EXPECT_EQ(notes[3].row, 5);
  EXPECT_EQ(notes[3].mark, 'm');

  // The limit applies to rows, not notes: 65 rests are refused as well.
  std::string sixty_five;
  for (int row = 0; row < 65; ++row) sixty_five += ". ";
  EXPECT_THROW(read_score(sixty_five), std::invalid_argument);
}

// The first note sets the voice up; later notes change only what differs from it.
TEST(Score, SccVoiceSetsUpOnceThenWritesShortEvents) {
  const SccVoice voice{.instrument = 3,
                       .volume = 12,
                       .volume_macro = 2,
                       .bend = 1,
                       .portamento = 0x42,
                       .chords = {{'m', 2}, {'M', 1}}};
  // Rows 0 and 2 are empty, so seven tokens give five events.
  const Track track = scc_track(voice, ". A-4m . A-4m ~C-5 F-4M ^");
  ASSERT_EQ(track.size(), 5u);
  // Instrument 3 (byte 6), note, note-offset macro 2, vibrato macro 1 (slide byte 1 << 3),
  // volume macro 2, volume 12.
  EXPECT_EQ(track[0].row, 1);
  EXPECT_EQ(track[0].mask, 0x80 | 0x10 | 0x08 | 0x04 | 0x02 | 0x01);
  EXPECT_EQ(track[0].fields, (Bytes{6, 58, 2, 0x08, 2, 12}));
  // Nothing but the note is sent, as the voice is already set up and the chord is unchanged.
  EXPECT_EQ(track[1].form, EventForm::short_value);
  EXPECT_EQ(track[1].fields, Bytes{58});
  EXPECT_EQ(track[2].mask, 0x10 | 0x04);  // a legato note with the portamento
  // Bit 7 of the note byte marks legato.
  EXPECT_EQ(track[2].fields, (Bytes{0x80 | 61, 0x42}));
  EXPECT_EQ(track[3].mask, 0x10 | 0x08);  // another chord
  EXPECT_EQ(track[3].fields, (Bytes{54, 1}));
  EXPECT_EQ(track[4].fields, Bytes{0});

  // A sample voice has 0x7F in place of the instrument byte, followed by the sample number and its
  // speed.
  const SccVoice sample{.sample = 1, .sample_speed = 0x86, .volume = 9};
  const Track played = scc_track(sample, "C-4 D-4");
  EXPECT_EQ(played[0].mask, 0x80 | 0x40 | 0x20 | 0x10 | 0x01);
  EXPECT_EQ(played[0].fields, (Bytes{0x7F, 1, 0x86, 49, 9}));
  EXPECT_EQ(played[1].fields, Bytes{51});
  // A legato note needs a note before it, so it cannot open a track.
  EXPECT_THROW(scc_track(voice, "~C-4"), std::invalid_argument);
}

TEST(Score, PsgMarksSwitchSounds) {
  const PsgVoice drums{
      .instrument = 1, .volume = 11, .volume_macro = 1, .sounds = {{'h', {1, 1}}, {'s', {2, 2}}}};
  const Track track = psg_track(drums, "C-6h C-6h A-3s C-6h");
  ASSERT_EQ(track.size(), 4u);
  EXPECT_EQ(track[0].fields, (Bytes{2, 73, 1, 11}));  // instrument 1, note, volume macro 1
  EXPECT_EQ(track[1].form, EventForm::short_value);
  EXPECT_EQ(track[2].mask, 0x80 | 0x10 | 0x02);
  // The mark s selects instrument 2, sent doubled as 4, and volume macro 2. The volume stays 11
  // and is not sent again.
  EXPECT_EQ(track[2].fields, (Bytes{4, 46, 2}));
  EXPECT_EQ(track[3].fields, (Bytes{2, 73, 1}));
}

}  // namespace
}  // namespace convzbl::testing
