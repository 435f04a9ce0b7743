// The hashed and trie-based searches against the straightforward scans, on random streams
// made of a few codes so that copies, common tails and ties are frequent.

#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "compile/part_dictionary.h"
#include "compile/scc_encoder.h"
#include "support/part_dictionary_reference.h"
#include "support/stream_fixture.h"

namespace convzbl {
namespace {

using testing::Bytes;
using testing::PlacedPart;

// Builds a part of 1 to 12 whole codes of one to three bytes, with small(random) picking among
// three variants. The result is never empty, which the test relies on when it takes a random
// offset modulo an earlier part's size.
Bytes random_part(std::mt19937& random) {
  std::uniform_int_distribution<int> codes(1, 12);
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_int_distribution<int> small(0, 2);
  Bytes bytes;
  const int count = codes(random);
  for (int c = 0; c < count; ++c) {
    switch (kind(random)) {
      case 0:
        bytes.push_back(uint8_t(0x14 + 0x10 * small(random)));
        break;
      case 1:
        bytes.push_back(0x32);
        break;
      case 2:
        // The sum is cut to a byte, so the operand is FE, FF or 00.
        bytes.insert(bytes.end(), {0x22, uint8_t(0xFE + small(random))});
        break;
      case 3:
        bytes.insert(bytes.end(), {0x16, uint8_t(0xA0 + small(random)), 0x0C});
        break;
      case 4:
        bytes.insert(bytes.end(), {0x08, uint8_t(0x20 + small(random))});
        break;
      default:
        bytes.push_back(uint8_t(0x10 + 8 * small(random)));
        break;
    }
  }
  return bytes;
}

// Stores the same random parts in two tables, runs the fast searches on one and the reference
// scans on the other, and compares the results entry by entry. Ties count too: both must pick the
// same part, not merely one of equal length.
TEST(DictionarySearches, GiveTheTablesOfTheLinearScans) {
  std::mt19937 random(20261221);
  int copies = 0;
  int shares = 0;
  for (int round = 0; round < 200; ++round) {
    const int channels = 3;
    const int positions = 1 + int(random() % 8);
    std::vector<PlacedPart> parts;
    for (int k = 0; k < channels; ++k) {
      for (int p = 0; p < positions; ++p) {
        const int segments = 1 + int(random() % 4);
        for (int s = 0; s < segments; ++s) {
          // The first part of a round has nothing earlier to draw on, so it is made from scratch.
          const int choice = parts.empty() ? 0 : int(random() % 4);
          if (choice == 0) {
            parts.push_back({k, p, random_part(random)});
          } else if (choice == 1) {
            parts.push_back({k, p, parts[random() % parts.size()].bytes});
          } else {
            // A few codes, perhaps the start of a full code, then the end of an earlier part:
            // tails that begin inside codes and tails of borrowed tails.
            const Bytes& earlier = parts[random() % parts.size()].bytes;
            Bytes bytes = choice == 2 ? random_part(random) : Bytes{};
            // 06 takes two operands and only A4 is given, so the first byte of the tail becomes
            // the second. With the tail 34 44 54, the part reads as 06 A4 34, 44, 54, and a split
            // before 34 would fall inside a code.
            if (random() % 2) bytes.insert(bytes.end(), {0x06, 0xA4});
            // The offset stays below the size, so at least one byte is taken, and offset 0 takes
            // the whole earlier part.
            bytes.insert(bytes.end(), earlier.begin() + long(random() % earlier.size()),
                         earlier.end());
            parts.push_back({k, p, bytes});
          }
        }
      }
    }
    PositionTable table;
    table.pn = positions;

    StreamTables fast(kToneStreamLimits);
    testing::store_parts(fast, parts);
    // The order matters: a copy must be known before tails are shared, as it borrows none, and the
    // reference counts must be final before the lists decide which parts to inline.
    merge_identical_parts(fast);
    share_tails(scc_code_length, fast);
    count_references(fast);
    ASSERT_TRUE(build_pattern_lists(table, fast).is_ok());

    StreamTables slow(kToneStreamLimits);
    testing::store_parts(slow, parts);
    testing::reference_merge_identical_parts(slow);
    testing::reference_share_tails(scc_code_length, slow);
    // Counting and list building are the same functions as on the fast side, so only the merge,
    // the tail search and the search for equal lists are compared independently.
    count_references(slow);
    ASSERT_TRUE(build_pattern_lists(table, slow).is_ok());
    const std::vector<int32_t> slow_list_same = testing::reference_list_same(slow);

    for (int32_t i = 0; i < fast.segment_count; ++i) {
      SCOPED_TRACE("round " + std::to_string(round) + ", part " + std::to_string(i));
      ASSERT_EQ(fast.part_same[i], slow.part_same[i]);
      ASSERT_EQ(fast.share_flag[i], slow.share_flag[i]);
      ASSERT_EQ(fast.own_length[i], slow.own_length[i]);
      // The target and offset are compared only for a part that borrows a tail.
      if (slow.share_flag[i] != 0) {
        ASSERT_EQ(fast.share_part[i], slow.share_part[i]);
        ASSERT_EQ(fast.share_offset[i], slow.share_offset[i]);
      }
      ASSERT_EQ(fast.part_refs[i], slow.part_refs[i]);
      // A part that is not a copy names itself in part_same.
      copies += fast.part_same[i] != i ? 1 : 0;
      shares += fast.share_flag[i];
    }
    ASSERT_EQ(fast.list_count, slow.list_count);
    for (int32_t n = 0; n < fast.list_count; ++n) {
      ASSERT_EQ(testing::list_bytes(fast, n), testing::list_bytes(slow, n));
      ASSERT_EQ(fast.list_same[n], slow_list_same[std::size_t(n)]) << "list " << n;
    }
  }
  // The inputs must exercise what is compared.
  std::cout << copies << " copies, " << shares << " shared tails\n";
  EXPECT_GT(copies, 100);
  EXPECT_GT(shares, 100);
}

}  // namespace
}  // namespace convzbl
