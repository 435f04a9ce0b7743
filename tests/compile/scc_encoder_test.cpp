/*
 * Pins down the exact bytes the SCC encoder writes for small hand-made snapshots. A scene fills
 * registers, flags and sample events tick by tick; encoding first runs the preparation, which
 * holds periods and derives deltas, and then turns one range of ticks into a part. Most ranges
 * start at tick 1, so that tick 0 supplies the previous state the first delta is measured against.
 * The last tests check the preparation on its own and the whole build, from cutting segments to
 * sharing equal parts.
 */
#include "compile/scc_encoder.h"

#include <gtest/gtest.h>

#include "compile/scc_stream.h"
#include "support/stream_fixture.h"

namespace convzbl {
namespace {

using testing::Bytes;

// A few ticks of SCC snapshots, all zero until a test sets them, encoded after the SCC
// preparation like the stream builder does.
class SccScene {
 public:
  explicit SccScene(uint32_t tick_count) : ticks(tick_count), deltas(tick_count) {
    ticks.tick_count = tick_count;
    for (uint32_t t = 0; t < tick_count; ++t) {
      ticks.scc_registers_log.at(t) = SccRegisters{};
      for (int k = 0; k < kSccChannels; ++k) {
        ticks.scc_channel_log.at(t, k) = SccChannel{};
        // Wave speed is the one field that does not start at zero.
        ticks.scc_channel_log.at(t, k).wave_speed = 1;
        ticks.scc_tick_flags_log.at(t, k) = SccTickFlags{};
        ticks.scc_sample_tick_log.at(t, k) = SccSampleTick{};
        ticks.scc_sample_events_log.at(t, k) = SccSampleEvents{};
      }
    }
  }

  // Period and volume of channel 0 from tick `from` on.
  void sound(uint32_t from, int32_t period, uint8_t volume) {
    // The values run to the last tick, so a later call overrides the tail of an earlier one. Calls
    // for one scene must therefore go in rising tick order.
    for (uint32_t t = from; t < ticks.tick_count; ++t) {
      SccRegisters& r = ticks.scc_registers_log.at(t);
      r.period[0][0] = uint8_t(period & 0xFF);
      r.period[0][1] = uint8_t(period >> 8);
      r.volume[0] = volume;
    }
  }
  SccTickFlags& flags(uint32_t t) { return ticks.scc_tick_flags_log.at(t, 0); }
  SccSampleTick& sample(uint32_t t) { return ticks.scc_sample_tick_log.at(t, 0); }
  SccSampleEvents& events(uint32_t t) { return ticks.scc_sample_events_log.at(t, 0); }
  SccChannel& channel(uint32_t t) { return ticks.scc_channel_log.at(t, 0); }

  Status encode(int32_t first, int32_t length, Bytes& bytes) {
    // The preparation has to come first because the encoder reads the deltas it fills in. It also
    // overwrites the periods of silent ticks in the registers, so a scene is changed by being
    // encoded.
    prepare_scc_stream(ticks, deltas);
    PartBytes part;
    const Status status =
        encode_scc_segment(ticks, deltas, Segment{0, first, length, 0}, work, part);
    // The bytes are copied out before the status is looked at, so a caller that expects success
    // must check the status too.
    bytes.assign(part.bytes.begin(), part.bytes.begin() + part.length);
    return status;
  }
  Bytes encode(int32_t first, int32_t length) {
    Bytes bytes;
    // EXPECT is used because the ASSERT macros only work in functions that return void.
    EXPECT_TRUE(encode(first, length, bytes).is_ok());
    return bytes;
  }

  SnapshotTables ticks;
  SccDeltas deltas;
  SccEncoderWork work;
};

TEST(SccEncoder, SilenceBecomesRestRuns) {
  // A rest of n ticks up to 29 is the single byte (n + 1) * 8, so 1 gives 0x10 and 29 gives 0xF0.
  // Longer rests are 0x08 and a count byte in which 0 means 256. 270 ticks are thus 256 plus a
  // short rest of 14, where (14 + 1) * 8 = 0x78.
  const std::vector<std::pair<int32_t, Bytes>> cases = {{1, {0x10}},
                                                        {29, {0xF0}},
                                                        {30, {0x08, 0x1E}},
                                                        {40, {0x08, 0x28}},
                                                        {256, {0x08, 0x00}},
                                                        {270, {0x08, 0x00, 0x78}},
                                                        {300, {0x08, 0x00, 0x08, 0x2C}},
                                                        {512, {0x08, 0x00, 0x08, 0x00}},
                                                        {513, {0x08, 0x00, 0x08, 0x00, 0x10}}};
  for (const auto& [length, expected] : cases) {
    SccScene scene{uint32_t(length)};
    EXPECT_EQ(scene.encode(0, length), expected) << length << " ticks";
  }
}

TEST(SccEncoder, NoteVolumeAndPeriodChanges) {
  struct Case {
    const char* name;
    // A plain function pointer, so the setup lambdas cannot capture anything.
    void (*setup)(SccScene&);
    Bytes expected;  // of ticks 1..3
  };
  // A full code is the period's high bits and a 6, the period's low byte, then the volume: 0x1AB
  // at volume 12 gives 0x16 0xAB 0x0C. Ticks without a change are gathered into a rest, hence the
  // closing 0x18 for two ticks.
  const std::vector<Case> cases = {
      {"note with period 0x1AB, volume 12",
       [](SccScene& s) {
         s.sound(1, 0x1AB, 12);
         s.flags(1).note_set = 1;
       },
       {0x16, 0xAB, 0x0C, 0x18}},
      {"note with unchanged period and volume is a full code",
       [](SccScene& s) {
         // Nothing changes at tick 1, so the note flag alone forces the full code.
         s.sound(0, 0x1AB, 12);
         s.flags(1).note_set = 1;
       },
       {0x16, 0xAB, 0x0C, 0x18}},
      {"volume 9 to 10 only",
       [](SccScene& s) {
         // A volume change alone takes one byte, with the new volume in the high nibble: 10 gives
         // 0xA4.
         s.sound(0, 0x100, 9);
         s.sound(1, 0x100, 10);
       },
       {0xA4, 0x18}},
      {"period step of 200 is a full code",
       [](SccScene& s) {
         s.sound(0, 0x100, 8);
         s.sound(1, 0x1C8, 8);
       },
       {0x16, 0xC8, 0x08, 0x18}},
      {"period steps of 127 and -127 are deltas",
       [](SccScene& s) {
         // 0x22 stores the delta byte that follows it. 0x12 then applies that delta negated and
         // needs no byte of its own.
         s.sound(0, 0x200, 8);
         s.sound(1, 0x27F, 8);
         s.sound(2, 0x200, 8);
       },
       {0x22, 0x7F, 0x12, 0x10}},
      {"period step of 128 is a full code",
       [](SccScene& s) {
         // This step is -128. It would fit a signed byte, yet the delta form stops at -127.
         s.sound(0, 0x200, 8);
         s.sound(1, 0x180, 8);
       },
       {0x16, 0x80, 0x08, 0x18}},
      {"period and volume +1",
       [](SccScene& s) {
         // The top two bits carry the volume step beside the period delta: 0x40 is +1, 0xC0 is -1,
         // and 0x80 puts the step in an extra byte. The last tick goes from 8 to 11, so 0xB2 is
         // followed by 0x03.
         s.sound(0, 0x100, 8);
         s.sound(1, 0x101, 9);
         s.sound(2, 0x102, 8);
         s.sound(3, 0x103, 11);
       },
       {0x62, 0x01, 0xF2, 0xB2, 0x03}},
      {"drop to silence holds the period",
       [](SccScene& s) {
         // Periods 0x123 and 0x456 are dropped because the volume is 0, so tick 1 is only a volume
         // change to 0 and the rest is a two-tick rest.
         s.sound(0, 0x100, 8);
         s.sound(1, 0x123, 0);
         s.sound(2, 0x456, 0);
       },
       {0x04, 0x18}},
      {"vibrato +3 -3 +3",
       [](SccScene& s) {
         s.sound(0, 0x100, 8);
         s.sound(1, 0x103, 8);
         s.sound(2, 0x100, 8);
         s.sound(3, 0x103, 8);
       },
       {0x22, 0x03, 0x12, 0x32}},
  };
  for (const Case& c : cases) {
    SccScene scene(4);
    c.setup(scene);
    EXPECT_EQ(scene.encode(1, 3), c.expected) << c.name;
  }
}

TEST(SccEncoder, VibratoNegatesAndReusesTheRememberedDelta) {
  SccScene scene(5);
  scene.sound(0, 0x100, 8);
  // Negating does not alter the remembered delta. It stays at +3, so odd ticks reuse it with 0x32
  // and even ticks negate it with 0x12.
  for (uint32_t t = 1; t < 5; ++t) scene.sound(t, t % 2 ? 0x103 : 0x100, 8);
  EXPECT_EQ(scene.encode(1, 4), (Bytes{0x22, 0x03, 0x12, 0x32, 0x12}));
}

TEST(SccEncoder, SlideFoldsRepeatedDeltas) {
  // Bit 0x08 plays a delta code for two ticks, so four ticks are 0x2A 0xFE and 0x3A. From seven
  // ticks on, one delta followed by 0x02 and a repeat count is shorter: 9 ticks are 0x22 0xFE,
  // then 8 repeats. At six ticks both forms take four bytes and the pairs are used.
  const std::vector<std::pair<int32_t, Bytes>> cases = {{9, {0x22, 0xFE, 0x02, 0x08}},
                                                        {4, {0x2A, 0xFE, 0x3A}},
                                                        {5, {0x2A, 0xFE, 0x3A, 0x32}},
                                                        {7, {0x22, 0xFE, 0x02, 0x06}},
                                                        {6, {0x2A, 0xFE, 0x3A, 0x3A}}};
  for (const auto& [length, expected] : cases) {
    SccScene scene{uint32_t(length) + 1};
    // Tick 0 only sets the starting period, so each encoded tick carries a delta of -2.
    for (int32_t t = 0; t <= length; ++t) scene.sound(uint32_t(t), 0x300 - 2 * t, 8);
    EXPECT_EQ(scene.encode(1, length), expected) << length << " ticks";
  }
}

TEST(SccEncoder, DeltaStartsFromZeroInEveryPart) {
  SccScene scene(4);
  for (uint32_t t = 0; t < 4; ++t) scene.sound(t, 0x300 - 2 * int32_t(t), 8);
  EXPECT_EQ(scene.encode(1, 1), (Bytes{0x22, 0xFE}));
  // Tick 1 had the same delta, but it belongs to another part. The value 0xFE must be written
  // again instead of being reused with 0x3A.
  EXPECT_EQ(scene.encode(2, 2), (Bytes{0x2A, 0xFE}));
}

TEST(SccEncoder, SampleCommands) {
  struct Case {
    const char* name;
    void (*setup)(SccScene&);
    Bytes expected;  // of ticks 1..2
  };
  // A start turns the full code's 6 into 0xE and adds a sample byte. Kind 2 sets 0x80 and the
  // sample number is multiplied by 8, so sample 5 at speed 4 gives 0x80 + 0x28 + 2 = 0xAA. Codes
  // ending in 0xC take no time: 0x0C stops, 0x1C changes the kind and 0x6C sets speed 8, each
  // ahead of the tick's own code.
  const std::vector<Case> cases = {
      {"start, kind 2, sample 5, speed 4",
       [](SccScene& s) {
         s.sound(1, 0x234, 9);
         s.sample(1) = {0x25, 2};
         s.events(1).started = 1;
         s.channel(1).wave_speed = 4;
       },
       {0x2E, 0x34, 0x09, 0xAA, 0x10}},
      {"start, kind 1, sample 3, speed 0",
       [](SccScene& s) {
         // Period and volume are the same as at tick 0, but a start still needs the full code to
         // carry its sample byte.
         s.sound(0, 0x234, 9);
         s.sample(1) = {0x23, 1};
         s.events(1).started = 1;
         s.channel(1).wave_speed = 0;
       },
       {0x2E, 0x34, 0x09, 0x18, 0x10}},
      {"start ignored when the kind is 0",
       [](SccScene& s) {
         s.sound(0, 0x234, 9);
         s.events(1).started = 1;
       },
       {0x18}},
      {"stop on a silent tick ends the rest run",
       [](SccScene& s) {
         s.sample(1) = {0, 1};
         s.sample(2) = {0, 1};
         // The stop falls in the middle of silence, so the rest is split into one tick before it
         // and one after.
         s.events(2).stopped = 1;
       },
       {0x10, 0x0C, 0x10}},
      {"start and stop in one tick: stop, full code",
       [](SccScene& s) {
         // The start is dropped, which leaves a full code of 0x26 without a sample byte.
         s.sound(0, 0x234, 9);
         s.sample(1) = {0x25, 1};
         s.events(1).started = 1;
         s.events(1).stopped = 1;
       },
       {0x0C, 0x26, 0x34, 0x09, 0x10}},
      {"speed set to 8 with a volume change",
       [](SccScene& s) {
         s.sound(0, 0x234, 9);
         s.sound(1, 0x234, 7);
         s.sample(1) = {0x25, 3};
         s.events(1).speed_set = 1;
         s.channel(1).wave_speed = 8;
       },
       {0x6C, 0x74, 0x10}},
      // The stop must reach the routine; a speed for a stopped sample means nothing.
      {"stop, speed 2 and kind change in one tick: the stop wins, after the kind change",
       [](SccScene& s) {
         s.sound(0, 0x234, 9);
         s.sample(1) = {0x25, 1};
         s.events(1).stopped = 1;
         s.events(1).speed_set = 1;
         s.events(1).kind_changed = 1;
         s.channel(1).wave_speed = 2;
       },
       {0x1C, 0x0C, 0x18}},
      {"start and speed in one tick: the start, whose byte carries the speed",
       [](SccScene& s) {
         s.sound(0, 0x234, 9);
         s.sample(1) = {0x25, 1};
         s.events(1).started = 1;
         s.events(1).speed_set = 1;
         s.channel(1).wave_speed = 4;
       },
       {0x2E, 0x34, 0x09, 0x2A, 0x10}},
      {"kind changed from 2 to 1",
       [](SccScene& s) {
         s.sound(0, 0x234, 9);
         s.sample(1) = {0x25, 1};
         s.events(1).kind_changed = 1;
       },
       {0x1C, 0x18}},
  };
  for (const Case& c : cases) {
    SccScene scene(3);
    c.setup(scene);
    EXPECT_EQ(scene.encode(1, 2), c.expected) << c.name;
  }
}

TEST(SccEncoder, CutFlagsAndSpeedIndex) {
  // Note set, arpeggio, bend and volume macro restarted, slide set: bytes 1, 2, 3, 4 and 6.
  for (std::size_t byte = 0; byte < sizeof(SccTickFlags); ++byte) {
    SccScene scene(2);
    // Flags are set by byte offset, so reordering the fields of SccTickFlags changes what this
    // test covers.
    reinterpret_cast<uint8_t*>(&scene.flags(1))[byte] = 1;
    const bool cuts = byte == 1 || byte == 2 || byte == 3 || byte == 4 || byte == 6;
    EXPECT_EQ(scc_cut(scene.ticks, 0, 1), cuts) << "flag byte " << byte;
    EXPECT_FALSE(scc_cut(scene.ticks, 1, 1)) << "flag byte " << byte << ", other channel";
  }
  // Only the low byte of the speed counts; a mask of more than one bit counts as 1.
  const std::vector<std::pair<uint32_t, int>> speeds = {
      {0, 0},  {1, 1},   {2, 2}, {4, 3},    {8, 4},     {16, 5},    {32, 6},
      {64, 7}, {128, 8}, {3, 1}, {0xFF, 1}, {0x100, 0}, {0x180, 8}, {0x203, 1}};
  for (const auto& [speed, index] : speeds) {
    EXPECT_EQ(scc_speed_index(speed), index) << "speed " << speed;
  }
}

TEST(SccEncoder, RejectsSegmentsBeyondTheWorkArrays) {
  SccScene scene(kSegmentTickLimit + 1);
  Bytes bytes;
  // A silent segment of the greatest length still succeeds, which shows the next failure comes
  // from one tick too many.
  EXPECT_TRUE(scene.encode(0, kSegmentTickLimit, bytes).is_ok());
  EXPECT_FALSE(scene.encode(0, kSegmentTickLimit + 1, bytes).is_ok());

  // Five bytes a tick (kind change, stop, full code): 1025 ticks need 5125 bytes.
  for (uint32_t t = 0; t <= uint32_t(kSegmentTickLimit); ++t) {
    scene.sample(t) = {0x21, 1};
    scene.events(t) = {1, 1, 1, 0};
  }
  // The length is within the tick limit here, so only the byte limit can reject the segment. The
  // message check tells the two failures apart.
  const Status status = scene.encode(0, kSegmentTickLimit, bytes);
  ASSERT_FALSE(status.is_ok());
  EXPECT_NE(status.message().find("4096"), std::string::npos) << status.message();
}

TEST(SccPreparation, HoldsThePeriodOfSilentTicksAndDerivesDeltas) {
  SccScene scene(5);
  const int32_t periods[5] = {0x100, 0x123, 0x456, 0x105, 0x0FF};
  const uint8_t volumes[5] = {8, 0, 0, 6, 6};
  for (uint32_t t = 0; t < 5; ++t) scene.sound(t, periods[t], volumes[t]);
  prepare_scc_stream(scene.ticks, scene.deltas);
  // Silent ticks 1 and 2 keep 0x100, so the delta at tick 3 is 0x105 - 0x100 = 5 and not a step
  // from 0x456. Tick 0 has nothing before it and gets deltas of 0.
  const int32_t held[5] = {0x100, 0x100, 0x100, 0x105, 0x0FF};
  const int32_t period_delta[5] = {0, 0, 0, 5, -6};
  const int32_t volume_delta[5] = {0, -8, 0, 6, 0};
  for (uint32_t t = 0; t < 5; ++t) {
    const SccRegisters& r = scene.ticks.scc_registers_log.at(t);
    EXPECT_EQ(r.period[0][0] + 256 * r.period[0][1], held[t]) << t;
    EXPECT_EQ(scene.deltas.period_delta.at(t, 0), period_delta[t]) << t;
    EXPECT_EQ(scene.deltas.volume_delta.at(t, 0), volume_delta[t]) << t;
  }
}

TEST(SccParts, BuildsSegmentsPartsAndSharing) {
  // Two positions of 4 ticks; channel 0 takes a note at tick 0 and at tick 6.
  SccScene scene(8);
  scene.sound(0, 0x1AB, 12);
  scene.flags(0).note_set = 1;
  // These values already hold from tick 0 on, so it is the note flag at tick 6 that cuts the
  // second position.
  scene.sound(6, 0x1AB, 12);
  scene.flags(6).note_set = 1;
  PositionTable positions;
  positions.pn = 2;
  positions.pos_start[1] = 4;
  positions.pos_length[0] = 4;
  positions.pos_length[1] = 4;
  StreamTables scc(kSccStreamLimits);
  ASSERT_TRUE(build_scc_parts(scene.ticks, positions, scene.deltas, scc).is_ok());
  // Channel 0: 0-3, 4-5, 6-7; channels 1-4: one part per position.
  ASSERT_EQ(scc.segment_count, 3 + 4 * 2);
  EXPECT_EQ(testing::part_bytes(scc, 0), (Bytes{0x16, 0xAB, 0x0C, 0x20}));
  EXPECT_EQ(testing::part_bytes(scc, 1), (Bytes{0x18}));
  EXPECT_EQ(testing::part_bytes(scc, 2), (Bytes{0x16, 0xAB, 0x0C, 0x10}));
  EXPECT_EQ(testing::part_bytes(scc, 3), (Bytes{0x28}));
  // The silent channels give eight equal four-tick rests. The first, part 3, is kept and the last,
  // at index 10, points back to it, which makes its reference count 4 * 2 = 8.
  EXPECT_EQ(scc.part_same[10], 3);
  EXPECT_EQ(scc.part_refs[3], 8);
  EXPECT_EQ(scc.share_flag[2], 0);
}

}  // namespace
}  // namespace convzbl
