/*
 * Runs the full envelope build on synthetic ticks: a position table cuts the song, value events
 * cut it further, and the resulting parts land in StreamTables. The tests check one shared tail
 * byte by byte, then step over the segment length and the pool size, where the returned status
 * must name the stream.
 */
#include "compile/envelope_stream.h"

#include <gtest/gtest.h>

#include "compile/psg_test_ticks.h"

namespace convzbl::testing {
namespace {

TEST(EnvelopeStream, TailIsAlignedPastTheThreeByteFullCode) {
  PsgTicks p(10);
  p.play(0, 0, 10, 80, 4, 0, 16);
  const int32_t periods[] = {0x155, 0x15A, 0x15F, 0x164, 0x164, 0x155, 0x15A, 0x15F, 0x164, 0x164};
  for (uint32_t t = 0; t < 10; ++t) {
    p.set_envelope_period(t, periods[t]);
    p.regs(t)[13] = 0x0A;
  }
  // The shape write makes the first full code 5E instead of 0E. Without it both parts would be
  // identical and merge as copies, leaving no tail to share.
  p.aux(0).am_value_set = 1;
  p.aux(0).shape_written = 1;
  p.aux(5).am_value_set = 1;
  StreamTables envelope(kEnvelopeStreamLimits);
  Status status = build_envelope_parts(p.ticks, positions_of({5, 5}), p.envelope, envelope);
  ASSERT_TRUE(status.is_ok()) << status.message();

  ASSERT_EQ(envelope.segment_count, 2);
  EXPECT_EQ(part_bytes(envelope, 0), (Bytes{0x5E, 0x55, 0x01, 0x2A, 0x05, 0x32, 0x08}));
  EXPECT_EQ(part_bytes(envelope, 1), (Bytes{0x0E, 0x55, 0x01, 0x2A, 0x05, 0x32, 0x08}));
  // 22 05 32 32 folds to 2A 05 32. Six bytes are common, but the tail can only start after
  // the full code of part #0.
  EXPECT_EQ(envelope.share_flag[1], 1);
  EXPECT_EQ(envelope.share_part[1], 0);
  EXPECT_EQ(envelope.share_offset[1], 3);
  // Part #1 has 7 bytes and borrows 4 (2A 05 32 08), so it keeps 7 - 4 = 3.
  EXPECT_EQ(envelope.own_length[1], 3);
  EXPECT_EQ(envelope.part_refs[0], 2);
}

TEST(EnvelopeStream, SegmentMayHoldAtMost1025Ticks) {
  PsgTicks p(1026);
  StreamTables envelope(kEnvelopeStreamLimits);
  Status status = build_envelope_parts(p.ticks, positions_of({1026}), p.envelope, envelope);
  ASSERT_FALSE(status.is_ok());
  EXPECT_NE(status.message().find("PSG envelope"), std::string::npos) << status.message();
}

TEST(EnvelopeStream, PartPoolHolds163840Bytes) {
  // A value event on every tick: one three-byte part per tick.
  for (int32_t parts : {54613, 54614}) {
    SCOPED_TRACE(parts);
    PsgTicks p{uint32_t(parts)};
    // Each event also cuts a segment, so the single long position stays clear of the 1025-tick
    // limit. 54613 parts take 163839 bytes, and 54614 would need 163842.
    for (int32_t t = 0; t < parts; ++t) p.aux(uint32_t(t)).am_value_set = 1;
    StreamTables envelope(kEnvelopeStreamLimits);
    Status status = build_envelope_parts(p.ticks, positions_of({parts}), p.envelope, envelope);
    EXPECT_EQ(status.is_ok(), parts * 3 <= 163840) << status.message();
    if (status.is_ok()) {
      EXPECT_EQ(envelope.part_pool_fill, parts * 3);
    } else {
      EXPECT_NE(status.message().find("PSG envelope"), std::string::npos) << status.message();
    }
  }
}

}  // namespace
}  // namespace convzbl::testing
