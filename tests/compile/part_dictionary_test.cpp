#include "compile/part_dictionary.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>

#include "compile/scc_encoder.h"
#include "support/stream_fixture.h"

namespace convzbl {
namespace {

using testing::Bytes;
using testing::list_bytes;
using testing::PlacedPart;
using testing::store_parts;

PositionTable positions_of(const std::vector<int32_t>& lengths) {
  PositionTable positions;
  int32_t start = 0;
  for (int32_t length : lengths) {
    positions.pos_start[std::size_t(positions.pn)] = start;
    positions.pos_length[std::size_t(positions.pn++)] = length;
    start += length;
  }
  return positions;
}

// The dictionary steps after encoding, with the SCC code-length rule.
void build_dictionary(StreamTables& stream) {
  merge_identical_parts(stream);
  share_tails(scc_code_length, stream);
  count_references(stream);
}

TEST(Segmentation, CutsAtEveryFlaggedTickAndEveryPositionStart) {
  StreamTables stream(kSccStreamLimits);
  const PositionTable positions = positions_of({4, 3});
  // Channel 1 is cut at ticks 2 and 3 (inside position 0) and 4 (a position start anyway).
  const std::set<std::pair<int, uint32_t>> cuts = {{1, 2}, {1, 3}, {1, 4}};
  StreamCoding coding;
  coding.cut = [&](int channel, uint32_t tick) { return cuts.count({channel, tick}) != 0; };
  ASSERT_TRUE(segment_stream(positions, coding, stream).is_ok());

  const std::vector<Segment> expected = {{0, 0, 4, 0}, {1, 4, 3, 0}, {0, 0, 2, 1}, {0, 2, 1, 1},
                                         {0, 3, 1, 1}, {1, 4, 3, 1}, {0, 0, 4, 2}, {1, 4, 3, 2},
                                         {0, 0, 4, 3}, {1, 4, 3, 3}, {0, 0, 4, 4}, {1, 4, 3, 4}};
  ASSERT_EQ(stream.segment_count, int32_t(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Segment& s = stream.segments[i];
    EXPECT_EQ(std::tie(s.position, s.first_tick, s.length, s.channel),
              std::tie(expected[i].position, expected[i].first_tick, expected[i].length,
                       expected[i].channel))
        << "segment " << i;
  }
}

TEST(Segmentation, RejectsASegmentLongerThanAPartCanHold) {
  StreamTables stream(kNoiseStreamLimits);
  StreamCoding coding;
  coding.cut = [](int, uint32_t tick) { return tick == kSegmentTickLimit; };
  // Cut after 1025 ticks: fits; the rest of the position is 1026 ticks: does not.
  EXPECT_TRUE(segment_stream(positions_of({2 * kSegmentTickLimit}), coding, stream).is_ok());
  const Status status = segment_stream(positions_of({2 * kSegmentTickLimit + 1}), coding, stream);
  ASSERT_FALSE(status.is_ok());
  EXPECT_NE(status.message().find("1026 ticks"), std::string::npos) << status.message();
}

TEST(Segmentation, RejectsMoreSegmentsThanTheStreamHolds) {
  // The noise stream holds 65536 segments; the SCC stream 81920 parts (five channels).
  struct Case {
    StreamLimits limits;
    int32_t ticks;
    bool fits;
  };
  for (const Case& c : std::vector<Case>{{kNoiseStreamLimits, 65536, true},
                                         {kNoiseStreamLimits, 65537, false},
                                         {kSccStreamLimits, 16384, true},
                                         {kSccStreamLimits, 16385, false}}) {
    StreamTables stream(c.limits);
    StreamCoding coding;
    coding.cut = [](int, uint32_t) { return true; };
    const Status status = segment_stream(positions_of({c.ticks}), coding, stream);
    EXPECT_EQ(status.is_ok(), c.fits) << c.limits.name << " " << c.ticks;
    if (c.fits) {
      EXPECT_EQ(stream.segment_count, c.ticks * c.limits.channels);
    }
  }
}

TEST(PartStorage, AppendsEncodedBytesAndRejectsAFullPool) {
  StreamTables stream(kEnvelopeStreamLimits);  // 163840 pool bytes
  StreamCoding coding;
  coding.cut = [](int, uint32_t) { return false; };
  coding.encode = [](const Segment& segment, PartBytes& part) {
    for (int32_t i = 0; i < segment.length; ++i) part.push(uint8_t(segment.first_tick + i));
    return Status::ok();
  };
  ASSERT_TRUE(segment_stream(positions_of({3, 2}), coding, stream).is_ok());
  ASSERT_TRUE(encode_parts(coding, stream).is_ok());
  EXPECT_EQ(testing::part_bytes(stream, 0), (Bytes{0, 1, 2}));
  EXPECT_EQ(testing::part_bytes(stream, 1), (Bytes{3, 4}));
  EXPECT_EQ(stream.part_pool_fill, 5);

  // 160 positions of 1025 ticks encode to 164000 bytes.
  ASSERT_TRUE(
      segment_stream(positions_of(std::vector<int32_t>(160, kSegmentTickLimit)), coding, stream)
          .is_ok());
  EXPECT_FALSE(encode_parts(coding, stream).is_ok());
}

TEST(IdenticalParts, LaterCopiesUseTheFirstAndAreNotCounted) {
  StreamTables stream(kSccStreamLimits);
  store_parts(
      stream,
      {{0x14, 0x24, 0x34, 0x44}, {0x10}, {0x14, 0x24, 0x34, 0x44}, {0x10}, {0x14, 0x24, 0x34}});
  build_dictionary(stream);
  const std::vector<int32_t> same = {0, 1, 0, 1, 4};
  const std::vector<int32_t> refs = {2, 2, 0, 0, 1};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(stream.part_same[i], same[std::size_t(i)]) << i;
    EXPECT_EQ(stream.part_refs[i], refs[std::size_t(i)]) << i;
  }
}

struct TailCase {
  const char* name;
  Bytes earlier;
  Bytes later;
  bool shares;
  int32_t offset;      // share_offset when shared
  int32_t own_length;  // own_length when shared
};

TEST(TailSharing, AlignsToACodeBoundaryOfTheEarlierPart) {
  const std::vector<TailCase> cases = {
      {"tail after a full code",
       {0x16, 0xAB, 0x0C, 0x10, 0xA4, 0x18, 0x94},
       {0x26, 0x01, 0x08, 0x10, 0xA4, 0x18, 0x94},
       true,
       3,
       3},
      {"aligned tail too short",
       {0x16, 0x18, 0x0C, 0xA4, 0x18, 0x94},
       {0x10, 0x18, 0x0C, 0xA4, 0x18, 0x94},
       false,
       0,
       0},
      {"three bytes in common",
       {0x14, 0x24, 0x34, 0x44, 0x54},
       {0x74, 0x34, 0x44, 0x54},
       false,
       0,
       0},
      {"six one-byte codes",
       {0x84, 0x14, 0x24, 0x34, 0x44, 0x54, 0x64},
       {0x10, 0x08, 0x05, 0x14, 0x24, 0x34, 0x44, 0x54, 0x64},
       true,
       1,
       3},
      {"later part is a tail",
       {0x16, 0xAB, 0x0C, 0x10, 0xA4, 0x18, 0x94},
       {0x10, 0xA4, 0x18, 0x94},
       true,
       3,
       0},
      {"earlier part is a tail",
       {0x14, 0x24, 0x34, 0x44},
       {0x74, 0x14, 0x24, 0x34, 0x44},
       true,
       0,
       1},
      // The split point lies inside the later part's full code 06 14 24: the replay routine
      // would read the jump as that code's operands, so nothing is shared.
      {"split inside a code of the later part",
       {0x14, 0x24, 0x34, 0x44},
       {0x06, 0x14, 0x24, 0x34, 0x44},
       false,
       0,
       0},
  };
  for (const TailCase& c : cases) {
    StreamTables stream(kSccStreamLimits);
    store_parts(stream, {c.earlier, c.later});
    build_dictionary(stream);
    EXPECT_EQ(stream.share_flag[0], 0) << c.name;
    ASSERT_EQ(stream.share_flag[1], c.shares ? 1 : 0) << c.name;
    if (!c.shares) continue;
    EXPECT_EQ(stream.share_part[1], 0) << c.name;
    EXPECT_EQ(stream.share_offset[1], c.offset) << c.name;
    EXPECT_EQ(stream.own_length[1], c.own_length) << c.name;
    EXPECT_EQ(stream.part_refs[0], 2) << c.name;
  }
}

TEST(TailSharing, TakesTheLongestTailAndTheFirstOfEqualOnes) {
  StreamTables stream(kSccStreamLimits);
  store_parts(stream, {
                          {0x94, 0x24, 0x34, 0x44, 0x54},        // 0: 4 in common with 3
                          {0x14, 0x24, 0x34, 0x44, 0x54},        // 1: 5 in common with 3
                          {0x74, 0x14, 0x24, 0x34, 0x44, 0x54},  // 2: 5 in common, later
                          {0xA4, 0x14, 0x24, 0x34, 0x44, 0x54},  // 3
                      });
  build_dictionary(stream);
  ASSERT_EQ(stream.share_flag[3], 1);
  EXPECT_EQ(stream.share_part[3], 1);
  EXPECT_EQ(stream.share_offset[3], 0);
  EXPECT_EQ(stream.own_length[3], 1);
}

TEST(TailSharing, ACopyOfAnEarlierPartSharesNothing) {
  StreamTables stream(kSccStreamLimits);
  store_parts(stream, {{0x74, 0x14, 0x24, 0x34, 0x44},
                       {0x84, 0x14, 0x24, 0x34, 0x44},
                       {0x84, 0x14, 0x24, 0x34, 0x44}});
  build_dictionary(stream);
  EXPECT_EQ(stream.share_flag[1], 1);
  EXPECT_EQ(stream.part_same[2], 1);
  EXPECT_EQ(stream.share_flag[2], 0);
  EXPECT_EQ(stream.part_refs[0], 2);  // its segment and part #1
  EXPECT_EQ(stream.part_refs[1], 2);  // its segment and the copy's
}

TEST(TailSharing, NoStreamRuleMeansNoSharing) {
  StreamTables stream(kNoiseStreamLimits);
  store_parts(stream, {{0x14, 0x24, 0x34, 0x44}, {0x74, 0x14, 0x24, 0x34, 0x44}});
  merge_identical_parts(stream);
  share_tails(nullptr, stream);
  count_references(stream);
  EXPECT_EQ(stream.share_flag[1], 0);
  EXPECT_EQ(stream.part_refs[0], 1);
}

// f = 24 34 44 54 64; j = 74 06 A4 24 34 44 54 64 would borrow all of f, but f starts inside
// j's full code 06 A4 24, so j keeps its bytes. k = 84 A4 24 34 44 54 64 has its longest
// tail with j (6 bytes); aligned to j's codes (74 | 06 A4 24 | 34 ...) it is 34 44 54 64 at
// offset 4 of j, where j's own bytes hold it.
TEST(TailSharing, ATailAlignedIntoAPartThatKeepsItsBytesJumpsThere) {
  StreamTables stream(kSccStreamLimits);
  store_parts(stream, {{0x24, 0x34, 0x44, 0x54, 0x64},
                       {0x74, 0x06, 0xA4, 0x24, 0x34, 0x44, 0x54, 0x64},
                       {0x84, 0xA4, 0x24, 0x34, 0x44, 0x54, 0x64}});
  build_dictionary(stream);
  EXPECT_EQ(stream.share_flag[1], 0);
  ASSERT_EQ(stream.share_flag[2], 1);
  EXPECT_EQ(stream.share_part[2], 1);
  EXPECT_EQ(stream.share_offset[2], 4);
  EXPECT_EQ(stream.own_length[2], 3);
  EXPECT_EQ(stream.part_refs[0], 1);
  EXPECT_EQ(stream.part_refs[1], 2);
}

// The borrowing is followed to the part that holds the bytes. f = 14 24 34 44 54 64 74 84;
// j1 = 06 A4 B4 + f keeps its full code 06 A4 B4. k = 94 A4 B4 + f has its longest tail with
// j1 (10 bytes); aligned past j1's full code it starts at offset 3 of j1, which is j1's
// borrowed tail: offset 0 of f.
TEST(TailSharing, ATailFollowsABorrowingChainToTheLastOwner) {
  StreamTables stream(kSccStreamLimits);
  const Bytes f = {0x14, 0x24, 0x34, 0x44, 0x54, 0x64, 0x74, 0x84};
  Bytes j1 = {0x06, 0xA4, 0xB4};
  j1.insert(j1.end(), f.begin(), f.end());
  Bytes k = {0x94, 0xA4, 0xB4};
  k.insert(k.end(), f.begin(), f.end());
  store_parts(stream, {f, j1, k});
  build_dictionary(stream);
  ASSERT_EQ(stream.share_flag[1], 1);
  EXPECT_EQ(stream.share_part[1], 0);
  EXPECT_EQ(stream.own_length[1], 3);
  ASSERT_EQ(stream.share_flag[2], 1);
  EXPECT_EQ(stream.share_part[2], 0);
  EXPECT_EQ(stream.share_offset[2], 0);
  EXPECT_EQ(stream.own_length[2], 3);
  EXPECT_EQ(stream.part_refs[0], 3);
  EXPECT_EQ(stream.part_refs[1], 1);
}

// The tail must start on a code of the part that shares it too: the replay routine reads a
// code's operands in place, so a jump in their place would be read as one. f = 26 34 44 54
// 64; part #1 = 74 06 A4 + f matches all of f, but f starts inside its full code 06 A4 26;
// part #2 = 84 A4 + f matches 6 bytes of part #1, aligned to 34 44 54 64, which starts inside
// its own full code 26 34 44. Neither shares.
TEST(TailSharing, ATailStartingInsideACodeOfEitherPartIsNotShared) {
  StreamTables stream(kSccStreamLimits);
  store_parts(stream, {{0x26, 0x34, 0x44, 0x54, 0x64},
                       {0x74, 0x06, 0xA4, 0x26, 0x34, 0x44, 0x54, 0x64},
                       {0x84, 0xA4, 0x26, 0x34, 0x44, 0x54, 0x64}});
  build_dictionary(stream);
  EXPECT_EQ(stream.share_flag[1], 0);
  EXPECT_EQ(stream.share_flag[2], 0);
  EXPECT_EQ(stream.own_length[2], 7);
  EXPECT_EQ(stream.part_refs[0], 1);
  EXPECT_EQ(stream.part_refs[1], 1);
}

// As above, but j keeps a whole full code (74 06 A4 B4), so the tail k wants starts exactly
// where j's borrowed bytes begin.
TEST(TailSharing, ATailStartingWhereTheBorrowedTailStartsGoesToItsOwner) {
  StreamTables stream(kSccStreamLimits);
  store_parts(stream, {{0x24, 0x34, 0x44, 0x54, 0x64},
                       {0x74, 0x06, 0xA4, 0xB4, 0x24, 0x34, 0x44, 0x54, 0x64},
                       {0x84, 0xA4, 0xB4, 0x24, 0x34, 0x44, 0x54, 0x64}});
  build_dictionary(stream);
  EXPECT_EQ(stream.own_length[1], 4);
  ASSERT_EQ(stream.share_flag[2], 1);
  EXPECT_EQ(stream.share_part[2], 0);
  EXPECT_EQ(stream.share_offset[2], 0);
  EXPECT_EQ(stream.own_length[2], 3);
}

TEST(PatternLists, InlineShortAndSingleUseParts_ReferenceTheOthers) {
  StreamTables stream(kToneStreamLimits);
  const Bytes shared = {0x06, 0x01, 0x0F, 0x44};  // used twice
  const Bytes single = {0x06, 0x02, 0x0E, 0x54};  // used once
  const Bytes tail_owner = {0x16, 0xAB, 0x0C, 0x10, 0xA4, 0x18, 0x94};
  const Bytes tail_user = {0x26, 0x01, 0x08, 0x10, 0xA4, 0x18, 0x94};
  store_parts(stream, {{0, 0, shared},      // part #0
                       {0, 0, {0x10}},      // part #1, 1 byte: always inline
                       {0, 1, single},      // part #2
                       {1, 0, shared},      // part #3 = part #0
                       {1, 0, {0x10}},      // part #4 = part #1
                       {1, 1, tail_owner},  // part #5
                       {2, 0, tail_user},   // part #6 shares part #5's tail
                       {2, 1, {0x14, 0x24}}});
  build_dictionary(stream);
  ASSERT_TRUE(build_pattern_lists(positions_of({1, 1}), stream).is_ok());

  ASSERT_EQ(stream.list_count, 6);
  const std::vector<Bytes> lists = {{0x01, 0x00, 0x10}, single,       {0x01, 0x00, 0x10},
                                    {0x01, 0x05},       {0x01, 0x06}, {0x14, 0x24}};
  for (int32_t n = 0; n < 6; ++n) {
    EXPECT_EQ(list_bytes(stream, n), lists[std::size_t(n)]) << n;
    EXPECT_EQ(stream.list_channel[n], n / 2) << n;
  }
  const std::vector<uint8_t> inlined = {0, 1, 1, 0, 0, 0, 0, 1};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(stream.part_inlined[i], inlined[std::size_t(i)]) << i;
  // Identical lists: channel 1's first list is channel 0's.
  EXPECT_EQ(stream.list_same[2], 0);
  const int32_t track[3][2] = {{0, 1}, {0, 3}, {4, 5}};
  for (int k = 0; k < 3; ++k) {
    for (int p = 0; p < 2; ++p) EXPECT_EQ(stream.track_list[k][p], track[k][p]) << k << p;
  }
}

TEST(PatternLists, ReferenceCarriesFifteenBitsOfThePartNumber) {
  for (int32_t part : {0, 1, 0x103, 0x7FFF}) {
    const std::array<uint8_t, 2> reference = part_reference(part);
    EXPECT_EQ(reference[0] & 1, 1);
    EXPECT_EQ(referenced_part(reference[0], reference[1]), part);
  }
  EXPECT_EQ(part_reference(0x103), (std::array<uint8_t, 2>{0x03, 0x03}));
}

TEST(PatternLists, RejectsAReferenceBeyondFifteenBits) {
  StreamTables stream(kSccStreamLimits);
  std::vector<PlacedPart> parts;
  // Every part is used twice, so each is referenced, never inlined.
  for (int32_t i = 0; i <= kMaxReferencedPart + 1; ++i) {
    const Bytes bytes = {0x06, uint8_t(i), uint8_t(i >> 8), 0x44};
    parts.push_back({0, i / 300, bytes});
  }
  for (int32_t i = 0; i <= kMaxReferencedPart + 1; ++i) parts.push_back(parts[std::size_t(i)]);
  store_parts(stream, parts);
  build_dictionary(stream);
  const Status status = build_pattern_lists(positions_of(std::vector<int32_t>(110, 1)), stream);
  ASSERT_FALSE(status.is_ok());
  EXPECT_NE(status.message().find("32768"), std::string::npos) << status.message();
}

TEST(PatternLists, RejectsAListOverItsBufferAndAcceptsOneThatFillsIt) {
  // Each use of the shared part is a two-byte reference: 2048 uses fill the 4096 bytes.
  for (const auto& [uses, fits] : std::vector<std::pair<int, bool>>{{2048, true}, {2049, false}}) {
    StreamTables stream(kSccStreamLimits);
    store_parts(stream, std::vector<PlacedPart>(std::size_t(uses),
                                                PlacedPart{0, 0, {0x14, 0x24, 0x34, 0x44}}));
    build_dictionary(stream);
    const Status status = build_pattern_lists(positions_of({1}), stream);
    EXPECT_EQ(status.is_ok(), fits) << uses;
    if (fits) {
      EXPECT_EQ(stream.list_length[0], kListBufferBytes);
    }
  }
}

TEST(PatternLists, RejectsListsBeyondThePool) {
  // Noise lists share a pool of 131072 bytes: 32 positions with a list of 4096 bytes each fill
  // it, 33 do not fit. Each position plays a distinct part once, so it is copied inline.
  for (const auto& [positions, fits] : std::vector<std::pair<int, bool>>{{32, true}, {33, false}}) {
    StreamTables stream(kNoiseStreamLimits);
    std::vector<Bytes> parts;
    for (int p = 0; p < positions; ++p) {
      Bytes bytes(std::size_t(kListBufferBytes), 0x10);
      bytes[0] = uint8_t(4 * p);
      parts.push_back(bytes);
    }
    store_parts(stream, parts);
    merge_identical_parts(stream);
    share_tails(nullptr, stream);
    count_references(stream);
    const Status status =
        build_pattern_lists(positions_of(std::vector<int32_t>(std::size_t(positions), 1)), stream);
    EXPECT_EQ(status.is_ok(), fits) << positions;
    if (!fits) {
      EXPECT_NE(status.message().find("131072"), std::string::npos) << status.message();
    }
  }
}

}  // namespace
}  // namespace convzbl
