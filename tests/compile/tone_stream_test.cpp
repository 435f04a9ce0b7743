/*
 * Checks how build_tone_parts cuts the positions into segments for each channel and stores them as
 * parts that can share bytes. The tests set up PsgTicks, build into a StreamTables and read back
 * its segments, parts and share fields. Segments are numbered channel by channel, in tick order
 * within a channel, and the expected indexes rely on that.
 */
#include "compile/tone_stream.h"

#include <gtest/gtest.h>

#include "compile/psg_test_ticks.h"

namespace convzbl::testing {
namespace {

TEST(ToneStream, PartsOfAllChannelsShareTailsAcrossTheOneByteMixerCode) {
  // Channels 0 and 2 play the same; channel 1 starts with another mixer mode.
  PsgTicks p(3);
  const uint32_t modes[] = {1, 3, 1};
  for (int k = 0; k < 3; ++k) {
    p.play(k, 0, 1, 80, modes[k], 0x1AB, 12);
    p.play(k, 1, 2, 80, modes[k], 0x1AB, 10);
    p.play(k, 2, 3, 80, modes[k], 0x1AB, 11);
    p.flags(0, k).note_taken = 1;
  }
  StreamTables tone(kToneStreamLimits);
  Status status = build_tone_parts(p.ticks, positions_of({3}), p.tone, tone);
  ASSERT_TRUE(status.is_ok()) << status.message();

  ASSERT_EQ(tone.segment_count, 3);
  // After the mixer code and the absolute code, volumes 10 and 11 become 8 * volume + 4: 0x54 and
  // 0x5C.
  EXPECT_EQ(part_bytes(tone, 0), (Bytes{0x8E, 0x16, 0xAB, 0x0C, 0x54, 0x5C}));
  EXPECT_EQ(part_bytes(tone, 1), (Bytes{0x0E, 0x16, 0xAB, 0x0C, 0x54, 0x5C}));
  EXPECT_EQ(tone.part_same[2], 0);
  // The mixer code is one byte, so the shared tail starts right after it.
  EXPECT_EQ(tone.share_flag[1], 1);
  EXPECT_EQ(tone.share_part[1], 0);
  EXPECT_EQ(tone.share_offset[1], 1);
  EXPECT_EQ(tone.own_length[1], 1);
  // Part 0 serves its own segment, the identical segment 2 and the tail of part 1.
  EXPECT_EQ(tone.part_refs[0], 3);
}

TEST(ToneStream, SegmentsStartAtCutFlagsOfEachChannel) {
  PsgTicks p(6);
  p.flags(2, 0).vol_macro_restarted = 1;
  // Tick 4 also starts the second position, so this flag adds no further cut.
  p.flags(4, 1).slide_set = 1;
  StreamTables tone(kToneStreamLimits);
  ASSERT_TRUE(build_tone_parts(p.ticks, positions_of({4, 2}), p.tone, tone).is_ok());

  // channel 0: [0,2) [2,4) [4,6); channel 1: [0,4) [4,6); channel 2: [0,4) [4,6)
  const int32_t firsts[] = {0, 2, 4, 0, 4, 0, 4};
  const int32_t lengths[] = {2, 2, 2, 4, 2, 4, 2};
  ASSERT_EQ(tone.segment_count, 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tone.segments[i].first_tick, firsts[i]);
    EXPECT_EQ(tone.segments[i].length, lengths[i]);
  }
  // A rest of n ticks is 8 * (n + 1), here 40.
  EXPECT_EQ(part_bytes(tone, 3), (Bytes{0x28}));  // a rest of 4 ticks
}

TEST(ToneStream, SegmentMayHoldAtMost1025Ticks) {
  for (int32_t length : {1025, 1026}) {
    SCOPED_TRACE(length);
    PsgTicks p{uint32_t(length)};
    StreamTables tone(kToneStreamLimits);
    Status status = build_tone_parts(p.ticks, positions_of({length}), p.tone, tone);
    // Silent ticks encode to a few bytes, so the tick count alone decides.
    EXPECT_EQ(status.is_ok(), length == 1025) << status.message();
    if (!status.is_ok()) {
      EXPECT_NE(status.message().find("PSG tone"), std::string::npos) << status.message();
    }
  }
}

}  // namespace
}  // namespace convzbl::testing
