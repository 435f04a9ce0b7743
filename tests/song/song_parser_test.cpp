/*
 * Checks parse_song by describing a song, turning it into bytes with build_song and comparing the
 * SongModel that comes out. An outcome has two parts: the verdict says whether the bytes are a
 * song at all, and the status says whether reading them failed. A file that is not a song is
 * rejected with an ok status, while a broken song gives an error status. SongLayout reports where
 * build_song put each part, so that expected offsets in messages and cut positions need not be
 * counted by hand. The later tests go to the limits: full slots, the largest song and a parse
 * without heap allocations.
 */
#include "song/song_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "demos/song_builder.h"
#include "support/allocation_counter.h"

namespace convzbl {
namespace {

using ::testing::HasSubstr;
using namespace convzbl::testing;
using namespace convzbl::demos;

// One parse's outcome. The model is held by pointer, so returning or reassigning a Parsed hands
// the pointer over and does not copy the song. The verdict starts as rejected, so an accepted one
// must have come from the parser.
struct Parsed {
  std::unique_ptr<SongModel> song = std::make_unique<SongModel>();
  SongVerdict verdict = SongVerdict::rejected;
  Status status = Status::ok();
};

Parsed parse(const Bytes& file) {
  Parsed parsed;
  parsed.status = parse_song(file, *parsed.song, parsed.verdict);
  return parsed;
}

// Copies the first bytes of a track's slot for comparison. Tracks are numbered from 1, and count
// may not exceed kTrackSlotBytes.
Bytes slot_bytes(const SongModel& song, uint32_t track, std::size_t count) {
  return Bytes(song.track_slot(track), song.track_slot(track) + count);
}

TEST(SongParser, ReadsHeaderAndPositionsAsStored) {
  SongDescription song;
  song.header_byte4 = 0x5A;
  // The length is given because the title holds a zero byte, at which a plain string literal would
  // end. The control characters must come through unchanged, and the rest of the 32 bytes reads as
  // spaces.
  song.title = std::string("Tune\0\r\n", 7);
  song.speed = 0;  // stays 0 here; the replay turns it into 0x11
  song.start_position = 1;
  song.stop_position = 2;
  song.restart_position = 3;
  song.loop_end_position = 4;
  song.positions = {7, 6, 5};
  song.positions.resize(256, 9);

  const Parsed parsed = parse(build_song(song));
  ASSERT_TRUE(parsed.status.is_ok()) << parsed.status.message();
  ASSERT_EQ(parsed.verdict, SongVerdict::accepted);
  const SongHeader& header = parsed.song->header;
  EXPECT_EQ(header.header_byte4, 0x5A);
  EXPECT_EQ(std::string(header.title.begin(), header.title.begin() + 8),
            std::string("Tune\0\r\n ", 8));
  EXPECT_EQ(header.title[31], ' ');
  EXPECT_EQ(header.initial_speed, 0);
  EXPECT_EQ(header.start_position, 1);
  EXPECT_EQ(header.stop_position, 2);
  EXPECT_EQ(header.restart_position, 3);
  EXPECT_EQ(header.loop_end_position, 4);
  EXPECT_EQ(parsed.song->positions[0], 7);
  EXPECT_EQ(parsed.song->positions[2], 5);
  EXPECT_EQ(parsed.song->positions[255], 9);
}

TEST(SongParser, RejectsWrongMagicOrFlagBit7WithoutTouchingTheModel) {
  struct Case {
    const char* magic;
    uint8_t flag;
    SongVerdict verdict;
  };
  // Bit 7 of the flag byte alone decides: 0x80 and 0xFF are rejected, 0x7F with all the other bits
  // set is accepted. The magic is compared with regard to case.
  const Case cases[] = {{"ZBL", 0x80, SongVerdict::rejected},
                        {"ZBL", 0xFF, SongVerdict::rejected},
                        {"ZBX", 0x00, SongVerdict::rejected},
                        {"zbl", 0x00, SongVerdict::rejected},
                        {"ZBL", 0x7F, SongVerdict::accepted}};
  for (const Case& c : cases) {
    SongDescription song;
    song.magic = c.magic;
    song.flag_byte = c.flag;
    song.title = "New";
    song.pattern(0).tracks[0] = {short_event(0, 1)};
    auto model = std::make_unique<SongModel>();
    // Values the built song does not have, so a model that was written to before the rejection
    // shows it. The verdict starts as accepted for the same reason: a rejection has to be written
    // by the parser.
    model->header.title.fill('x');
    model->positions.fill(3);
    model->patterns[0].row_count = 99;
    SongVerdict verdict = SongVerdict::accepted;
    const Status status = parse_song(build_song(song), *model, verdict);
    EXPECT_TRUE(status.is_ok()) << c.magic << " " << int(c.flag);
    EXPECT_EQ(verdict, c.verdict) << c.magic << " " << int(c.flag);
    if (c.verdict == SongVerdict::rejected) {
      EXPECT_EQ(model->header.title[0], 'x');
      EXPECT_EQ(model->positions[0], 3);
      EXPECT_EQ(model->patterns[0].row_count, 99u);
    } else {
      EXPECT_EQ(model->header.title[0], 'N');
      EXPECT_EQ(model->patterns[0].row_count, 64u);
    }
  }
}

TEST(SongParser, FilesTooShortForTheMagicAreNotSongs) {
  // Too few bytes to hold the magic mean "not a song", not "ends early", so the status stays ok.
  // The last file has four bytes but a wrong first letter.
  for (const Bytes& file : {Bytes{'Z'}, Bytes{'Z', 'B'}, Bytes{'X', 'B', 'L', 0}}) {
    const Parsed parsed = parse(file);
    EXPECT_TRUE(parsed.status.is_ok());
    EXPECT_EQ(parsed.verdict, SongVerdict::rejected);
  }
}

TEST(SongParser, PatternRecordsAndTrackNumbering) {
  SongDescription song;
  // Pattern 0: tracks in columns 0 and 19; pattern 1 the same; they number 1, 2 and 3, 4.
  song.pattern(0).tracks[0] = {short_event(0, 0x10)};
  // Numbers are given out pattern by pattern and, within one, by rising column, counting only the
  // tracks that are there. Columns 0 and 19 are the two ends of the mask.
  song.pattern(0).tracks[19] = {short_event(0, 0x19)};
  song.pattern(0).row_count = 32;
  song.pattern(0).spare = 0xAB;
  song.pattern(0).mask_low_bits = 7;  // bits 2-0 hold no column
  song.pattern(1).tracks[0] = {short_event(0, 0x20)};
  song.pattern(1).tracks[19] = {short_event(0, 0x29)};
  // A 3-byte record whose byte 2 has bit 7 clear; the next record's first bytes (row count
  // 0xC0, spare 0xFF) would look like a mask if read as part of it.
  song.pattern(2).short_byte2 = 0x7F;
  song.pattern(3).row_count = 0xC0;
  song.pattern(3).spare = 0xFF;
  song.pattern(3).tracks[5] = {short_event(1, 0x35)};
  // Only bit 23 set: a 5-byte record without tracks.
  song.pattern(4).long_record = true;
  song.pattern(5).tracks[7] = {short_event(0, 0x57)};

  const Parsed parsed = parse(build_song(song));
  ASSERT_TRUE(parsed.status.is_ok()) << parsed.status.message();
  const auto& patterns = parsed.song->patterns;
  EXPECT_EQ(patterns[0].row_count, 32u);
  EXPECT_EQ(patterns[0].spare, 0xABu);
  // Track numbers start at 1, since 0 stands for a column without a track, as in column 18 below.
  EXPECT_EQ(patterns[0].track[0], 1u);
  EXPECT_EQ(patterns[0].track[19], 2u);
  EXPECT_EQ(patterns[0].track[18], 0u);
  EXPECT_EQ(patterns[1].track[0], 3u);
  EXPECT_EQ(patterns[1].track[19], 4u);
  for (uint32_t track : patterns[2].track) EXPECT_EQ(track, 0u);
  EXPECT_EQ(patterns[3].row_count, 0xC0u);
  EXPECT_EQ(patterns[3].spare, 0xFFu);
  EXPECT_EQ(patterns[3].track[5], 5u);
  for (uint32_t track : patterns[4].track) EXPECT_EQ(track, 0u);
  EXPECT_EQ(patterns[5].track[7], 6u);
  // Pattern 6 was never mentioned in the description and has the default of 64 rows.
  EXPECT_EQ(patterns[6].row_count, 64u);
  EXPECT_EQ(parsed.song->track_count, 6u);

  // The track data follows in numbering order.
  const uint8_t values[] = {0x10, 0x19, 0x20, 0x29, 0x35, 0x57};
  for (uint32_t track = 1; track <= 6; ++track) {
    EXPECT_EQ(parsed.song->track_slot(track)[1], values[track - 1]) << "track " << track;
  }
  // The event number sits above the two low bits of the header byte, which tell the form: 1 * 4 +
  // 1 = 0x05 is a short event. The end byte 0xFF is stored in the slot too.
  EXPECT_EQ(slot_bytes(*parsed.song, 5, 3), (Bytes{0x05, 0x35, 0xFF}));
}

TEST(SongParser, EventFormsHaveTheirLengthsAndSlotsAreZeroBehindTheEnd) {
  SongDescription song;
  // One event of each form, and masks with two, eight and no bits set. A mask has one field byte
  // behind it for each set bit: 0xA0 has two bits, so two fields follow.
  song.pattern(0).tracks[0] = {
      delayed_event(1, 50, 0xA0, {0x11, 0x22}),  // header, delay, mask, 2 fields
      short_event(2, 0x33),                      // header, value
      masked_event(3, 0xFF, {1, 2, 3, 4, 5, 6, 7, 8}),
      lone_event(4),              // the header byte alone
      masked_event(5, 0x00, {}),  // header, empty mask
  };
  // A second track right behind the first: if one of the event lengths above were taken wrongly,
  // this one would be read from the wrong place.
  song.pattern(0).tracks[1] = {short_event(0, 0x44)};

  const Parsed parsed = parse(build_song(song));
  ASSERT_TRUE(parsed.status.is_ok()) << parsed.status.message();
  // The low two bits of the headers show the forms: 0x04 is event 1 with a delay (0), 0x09 event 2
  // short (1), 0x0E event 3 with a mask (2), 0x13 event 4 alone (3). With 5 + 2 + 10 + 1 + 2 bytes
  // and the end byte the track takes 21.
  const Bytes expected = {0x04, 50, 0xA0, 0x11, 0x22, 0x09, 0x33, 0x0E, 0xFF, 1,   2,
                          3,    4,  5,    6,    7,    8,    0x13, 0x16, 0x00, 0xFF};
  EXPECT_EQ(slot_bytes(*parsed.song, 1, expected.size()), expected);
  for (std::size_t i = expected.size(); i < kTrackSlotBytes; ++i) {
    ASSERT_EQ(parsed.song->track_slot(1)[i], 0) << "offset " << i;
  }
  EXPECT_EQ(slot_bytes(*parsed.song, 2, 3), (Bytes{0x01, 0x44, 0xFF}));
  // An offset just behind the slot reads as the end byte, so a reader that walks off a track finds
  // its end there.
  EXPECT_EQ(parsed.song->track_byte(1, kTrackSlotBytes), 0xFF);
}

TEST(SongParser, MacroEntriesPresenceAndFreeRunning) {
  SongDescription song;
  // An entry runs up to and including its end byte, which has bit 7 set and is kept in the slot.
  // Values before it, here 1, 2 and 3, must have that bit clear.
  song.macro(0, 0) = row_macro({{0x01, 0x02, 0x03}}, 0xFD, /*free_running=*/true);
  // In a 3-byte row only the first byte can end the entry.
  song.macro(4, 2) = row_macro({{0x01, 0x80, 0xFF}, {0x02, 0x00, 0x00}}, 0xFA);
  song.macro(3, 0) = byte_macro({}, 0x80);
  song.macro(3, 15) = byte_macro({15, 14, 13}, 0xFF, /*free_running=*/true);
  // The free-running bit of an absent entry is not looked at.
  song.macro_mask_extra[5] = 0x40000000;
  // If the parser took the absent entry of type 5 for a present one, or misjudged the length of an
  // entry, this waveform would not come out right.
  song.waveform(0) = ramp_waveform(0, 1);  // shows where the macros end

  SongLayout layout;
  const Bytes file = build_song(song, &layout);
  // The four entries take 3 + 1, 6 + 1, 0 + 1 and 3 + 1 bytes.
  EXPECT_EQ(layout.waveform_mask - layout.macro_starts.at({0, 0}), 4u + 7u + 1u + 4u);
  const Parsed parsed = parse(file);
  ASSERT_TRUE(parsed.status.is_ok()) << parsed.status.message();
  const SongModel& model = *parsed.song;

  // Each entry has two bits in its type's mask, from the top down: presence, then free running.
  // Entry 0 has bits 31 and 30, which gives 0xC0000000 here; entry 2 has bits 27 and 26, so its
  // presence alone is 0x08000000.
  EXPECT_EQ(model.macro_mask[0], 0xC0000000u);
  EXPECT_TRUE(model.macro_present(0, 0));
  EXPECT_EQ(model.free_running[0][0], 1);
  EXPECT_EQ(Bytes(model.macros[0][0].begin(), model.macros[0][0].begin() + 5),
            (Bytes{1, 2, 3, 0xFD, 0}));
  EXPECT_EQ(model.macro_mask[4], 0x08000000u);
  EXPECT_EQ(model.free_running[4][2], 0);
  EXPECT_EQ(Bytes(model.macros[4][2].begin(), model.macros[4][2].begin() + 8),
            (Bytes{0x01, 0x80, 0xFF, 0x02, 0x00, 0x00, 0xFA, 0}));
  EXPECT_EQ(model.macros[3][0][0], 0x80);
  EXPECT_EQ(model.macros[3][0][1], 0);
  EXPECT_EQ(model.free_running[3][0], 0);
  EXPECT_EQ(Bytes(model.macros[3][15].begin(), model.macros[3][15].begin() + 4),
            (Bytes{15, 14, 13, 0xFF}));
  EXPECT_EQ(model.free_running[3][15], 1);
  EXPECT_FALSE(model.macro_present(5, 0));
  EXPECT_EQ(model.free_running[5][0], 0);
  EXPECT_EQ(model.waveforms[0], ramp_waveform(0, 1));
}

TEST(SongParser, WaveformMaskReadsPresentWaveformsAndZeroesTheRest) {
  SongDescription song;
  song.waveform(0) = ramp_waveform(-16, 1);
  song.waveform(15) = ramp_waveform(100, -7);
  song.trailing = {0x55, 0x55};  // not read
  auto model = std::make_unique<SongModel>();
  // Stands for the waveforms of an earlier song: those missing from the mask must be zeroed, not
  // left as they were.
  for (Waveform& wave : model->waveforms) wave.fill(0x77);
  SongVerdict verdict;
  const Status status = parse_song(build_song(song), *model, verdict);
  ASSERT_TRUE(status.is_ok()) << status.message();
  EXPECT_EQ(model->waveforms[0], ramp_waveform(-16, 1));
  EXPECT_EQ(model->waveforms[15], ramp_waveform(100, -7));
  for (int w = 1; w < 15; ++w) EXPECT_EQ(model->waveforms[w], Waveform{}) << "waveform " << w;
}

// A small song that has every kind of part a file can be cut in: two tracks, a 3-byte and a 1-byte
// macro entry, and a waveform as the last bytes. There is no trailing data, so even the loss of
// the last byte is an error.
SongDescription small_full_song() {
  SongDescription song;
  song.pattern(0).tracks[0] = {delayed_event(0, 10, 0xC0, {1, 2}), short_event(1, 3)};
  song.pattern(1).tracks[8] = {masked_event(0, 0x80, {4})};
  song.macro(0, 1) = row_macro({{1, 2, 3}}, 0xFD);
  song.macro(7, 3) = byte_macro({9, 8}, 0xFE);
  song.waveform(2) = ramp_waveform(0, 3);
  return song;
}

TEST(SongParser, EveryCutOffFileFailsWithoutReadingPastIt) {
  const Bytes full = build_song(small_full_song());
  ASSERT_TRUE(parse(full).status.is_ok());
  // The data is copied to a buffer of exactly the cut length, so a read past it is caught by
  // the address sanitizer build as well as by the result.
  for (std::size_t size = 4; size < full.size(); ++size) {
    // From 4 bytes on the file counts as a song, so whatever is missing must be reported. The
    // one-byte and two-byte files above are turned down without an error instead.
    const Bytes cut(full.begin(), full.begin() + size);
    const Parsed parsed = parse(cut);
    ASSERT_FALSE(parsed.status.is_ok()) << "size " << size;
    EXPECT_THAT(parsed.status.message(), HasSubstr("Song file ends early")) << "size " << size;
  }
}

TEST(SongParser, CutOffMessagesNameWhatAndWhere) {
  SongLayout layout;
  const Bytes full = build_song(small_full_song(), &layout);
  struct Case {
    std::size_t size;
    std::string expected;
  };
  // Sizes are chosen to end inside one part each. A cut inside an event names the event's start;
  // track 2 has a single 3-byte event, so at + 3 its end byte is missing and the message names
  // that spot. The masks take 4 bytes per macro type and the waveform mask 2, with waveform 2, the
  // only one present, right behind it.
  const Case cases[] = {
      {100, "header or position list at byte offset 0"},
      {layout.track_starts[1] + 2,
       "event of track 1 at byte offset " + std::to_string(layout.track_starts[1])},
      {layout.track_starts[2] + 3,
       "track 2 at byte offset " + std::to_string(layout.track_starts[2] + 3)},
      {layout.macro_masks + 5,
       "macro presence masks at byte offset " + std::to_string(layout.macro_masks)},
      {layout.macro_starts.at({0, 1}) + 2,
       "macro type 0 entry 1 at byte offset " + std::to_string(layout.macro_starts.at({0, 1}))},
      {layout.waveform_mask + 1,
       "waveform presence mask at byte offset " + std::to_string(layout.waveform_mask)},
      {layout.waveform_mask + 2 + 31,
       "waveform 2 at byte offset " + std::to_string(layout.waveform_mask + 2)},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(Bytes(full.begin(), full.begin() + c.size));
    ASSERT_FALSE(parsed.status.is_ok());
    EXPECT_EQ(parsed.status.message(), "Song file ends early: " + c.expected + " is cut off");
  }
}

TEST(SongParser, TrackMayFillItsSlotButNotPassIt) {
  // 511 short events and a lone event are 1023 bytes; with the end byte the slot is full.
  Track fits(511, short_event(0, 0x20));
  // The lone event's header is 1 * 4 + 3 = 0x07 and lands at offset 1022, the end byte at 1023,
  // the last one of the slot.
  fits.push_back(lone_event(1));
  SongDescription song;
  song.pattern(0).tracks[3] = fits;
  song.pattern(0).tracks[4] = {short_event(0, 0x42)};
  Parsed parsed = parse(build_song(song));
  ASSERT_TRUE(parsed.status.is_ok()) << parsed.status.message();
  EXPECT_EQ(parsed.song->track_slot(1)[1022], 0x07);
  EXPECT_EQ(parsed.song->track_slot(1)[1023], 0xFF);
  EXPECT_EQ(slot_bytes(*parsed.song, 2, 3), (Bytes{0x01, 0x42, 0xFF}));

  // One more byte: the end byte would land behind the slot.
  Track too_long(512, short_event(0, 0x20));
  // 512 events of 2 bytes fill all 1024, so the end byte is found at the track's start + 1024, the
  // offset the message gives.
  song.pattern(0).tracks[3] = too_long;
  SongLayout layout;
  parsed = parse(build_song(song, &layout));
  ASSERT_FALSE(parsed.status.is_ok());
  EXPECT_EQ(parsed.status.message(), "Song file error: track 1 at byte offset " +
                                         std::to_string(layout.track_starts[1]) +
                                         " is longer than 1024 bytes (passes it at byte offset " +
                                         std::to_string(layout.track_starts[1] + 1024) + ")");

  // An event that straddles the slot's end is caught before it is copied.
  Track straddles(511, short_event(0, 0x20));
  // 511 short events end at 1022. The masked event has a header, a mask and two fields, so it
  // would take bytes 1022 to 1025, two of them behind the slot.
  straddles.push_back(masked_event(2, 0xC0, {1, 2}));
  song.pattern(0).tracks[3] = straddles;
  parsed = parse(build_song(song));
  ASSERT_FALSE(parsed.status.is_ok());
  EXPECT_THAT(parsed.status.message(), HasSubstr("track 1 at byte offset"));
}

TEST(SongParser, MacroEntryMayFillItsSlotButNotPassIt) {
  struct Case {
    int type;
    Macro macro;
    bool fits;
  };
  // The limit is 128 bytes with the end byte. 42 rows are 126 + 1 = 127, while 43 rows are 129
  // before any end byte is reached.
  const std::vector<std::array<uint8_t, 3>> rows42(42, {1, 0, 0});
  const std::vector<std::array<uint8_t, 3>> rows43(43, {1, 0, 0});
  const Case cases[] = {
      {3, byte_macro(Bytes(127, 0x0F), 0x80), true},   // 128 bytes
      {3, byte_macro(Bytes(128, 0x0F), 0x80), false},  // 129 bytes
      {0, row_macro(rows42, 0xFD), true},              // 127 bytes
      {9, row_macro(rows43, 0xFD), false},             // the 43rd row passes 128
  };
  for (const Case& c : cases) {
    SongDescription song;
    song.macro(c.type, 6) = c.macro;
    // A neighbour behind the tested entry, to show that reading goes on in the right place and
    // that a full slot does not spill over. It is a lone end byte, so it suits types with 1-byte
    // and with 3-byte rows alike.
    song.macro(c.type, 7) = byte_macro({}, 0x81);
    SongLayout layout;
    const Parsed parsed = parse(build_song(song, &layout));
    if (c.fits) {
      ASSERT_TRUE(parsed.status.is_ok()) << parsed.status.message();
      const auto& slot = parsed.song->macros[c.type][6];
      // The last byte of the entry is its end byte: 0xFD for the type 0 case, 0x80 for the type 3
      // case.
      EXPECT_EQ(slot[c.macro.bytes.size() - 1], 0x80 + (c.type == 0 ? 0x7D : 0));
      EXPECT_EQ(parsed.song->macros[c.type][7][0], 0x81);
    } else {
      ASSERT_FALSE(parsed.status.is_ok());
      EXPECT_THAT(parsed.status.message(),
                  HasSubstr("Song file error: macro type " + std::to_string(c.type) +
                            " entry 6 at byte offset " +
                            std::to_string(layout.macro_starts.at({c.type, 6})) +
                            " is longer than 128 bytes"));
    }
  }
}

// The largest song the format can describe: every column of every pattern has a track and
// every macro entry is present.
SongDescription largest_song() {
  SongDescription song;
  for (int p = 0; p < 256; ++p) {
    for (int column = 0; column < kPatternColumns; ++column) {
      // The tag tells neighbouring tracks and patterns apart. It wraps at 256: pattern 255, column
      // 19 gives 274 - 256 = 18.
      const uint8_t tag = static_cast<uint8_t>(p + column);
      song.pattern(p).tracks[column] = {short_event(0, tag), masked_event(1, 0xC0, {tag, 1}),
                                        delayed_event(2, 9, 0x80, {tag})};
    }
  }
  for (int type = 0; type < kMacroTypes; ++type) {
    for (int entry = 0; entry < kMacroEntries; ++entry) {
      // Bit 7 is masked off because a first byte with that bit set would end the entry.
      const uint8_t tag = static_cast<uint8_t>(type * 16 + entry) & 0x7F;
      // These are the types whose rows have 3 bytes; the others have one byte per row.
      const bool three = type == 0 || type == 4 || type == 9 || type == 14 || type == 19;
      song.macro(type, entry) = three ? row_macro({{tag, 1, 2}, {tag, 3, 4}}, 0xFA, entry % 2)
                                      : byte_macro({tag, tag}, 0xFE, entry % 2);
    }
  }
  return song;
}

TEST(SongParser, LargestSongParsesCompletely) {
  const Parsed parsed = parse(build_song(largest_song()));
  ASSERT_TRUE(parsed.status.is_ok()) << parsed.status.message();
  const SongModel& model = *parsed.song;
  EXPECT_EQ(model.track_count, 5120u);
  EXPECT_EQ(model.patterns[255].track[19], 5120u);
  // Twenty tracks per pattern come before it, and numbering starts at 1: 2008.
  EXPECT_EQ(model.patterns[100].track[7], 100u * 20 + 7 + 1);
  for (int p : {0, 1, 100, 255}) {
    for (int column : {0, 9, 19}) {
      const uint8_t tag = static_cast<uint8_t>(p + column);
      const Bytes expected = {0x01, tag, 0x06, 0xC0, tag, 1, 0x08, 9, 0x80, tag, 0xFF, 0};
      EXPECT_EQ(slot_bytes(model, model.patterns[p].track[column], expected.size()), expected);
    }
  }
  for (int type = 0; type < kMacroTypes; ++type) {
    // Entries come in pairs, an even one present only (binary 10) and an odd one present and free
    // running (11). 1011 is 0xB, eight times over.
    EXPECT_EQ(model.macro_mask[type], 0xBBBBBBBBu);
    for (int entry = 0; entry < kMacroEntries; ++entry) {
      EXPECT_EQ(model.macros[type][entry][0], (type * 16 + entry) & 0x7F);
      EXPECT_EQ(model.free_running[type][entry], entry % 2);
    }
  }
  // Type 19, entry 15 has the tag 319, which is 63 or 0x3F once cut to a byte and masked.
  EXPECT_EQ(Bytes(model.macros[19][15].begin(), model.macros[19][15].begin() + 8),
            (Bytes{0x3F, 1, 2, 0x3F, 3, 4, 0xFA, 0}));
}

TEST(SongParser, AllocatesNothingWhileParsing) {
  if (!AllocationCounter::available()) GTEST_SKIP() << "the sanitizer's runtime owns new";
  // File and model are made before the counter, so their own allocations are not counted.
  const Bytes file = build_song(largest_song());
  auto model = std::make_unique<SongModel>();
  SongVerdict verdict;
  AllocationCounter counter;
  const Status status = parse_song(file, *model, verdict);
  // Taken right after the parse, before the assertions get a chance to allocate.
  const std::size_t allocations = counter.count();
  ASSERT_TRUE(status.is_ok()) << status.message();
  EXPECT_EQ(allocations, 0u);

  // The counter does see allocations: a failure's message is one.
  const Bytes cut(file.begin(), file.begin() + 1000);
  AllocationCounter failing;
  EXPECT_FALSE(parse_song(cut, *model, verdict).is_ok());
  EXPECT_GT(failing.count(), 0u);
}

}  // namespace
}  // namespace convzbl
