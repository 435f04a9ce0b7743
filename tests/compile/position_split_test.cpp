/*
 * Checks how start marks on single ticks become a position table, with and without halving. Each
 * test builds snapshot tables from a list of lengths, has split_positions fill a PositionTable,
 * and compares starts and lengths with hand-worked values. The same call also rewrites the marks
 * in the snapshot and updates the restart position through a reference, so both are inspected
 * after it.
 */
#include "compile/position_split.h"

#include <gtest/gtest.h>

#include <vector>

namespace convzbl {
namespace {

// Marks the first tick of positions of the given lengths.
SnapshotTables ticks_of(const std::vector<int32_t>& lengths) {
  int32_t total = 0;
  for (int32_t length : lengths) total += length;
  // The extra tick keeps the table size at 1 when no lengths are given.
  SnapshotTables ticks(uint32_t(total) + 1);
  ticks.tick_count = uint32_t(total);
  for (int32_t t = 0; t < total; ++t) ticks.position_start_log.at(uint32_t(t)) = 0;
  int32_t start = 0;
  for (int32_t length : lengths) {
    ticks.position_start_log.at(uint32_t(start)) = 1;
    start += length;
  }
  return ticks;
}

struct SplitCase {
  const char* name;
  std::vector<int32_t> lengths;
  bool halve;
  std::vector<int32_t> starts;
  std::vector<int32_t> expected_lengths;
};

TEST(PositionSplit, PositionsAndHalves) {
  // Halving rounds the first half down and gives the second the rest: 7 becomes 3 and 4. A length
  // of 1 is not split, as its first half would be empty.
  const std::vector<SplitCase> cases = {
      {"three positions", {96, 96, 96}, false, {0, 96, 192}, {96, 96, 96}},
      {"three halved", {96, 96, 96}, true, {0, 48, 96, 144, 192, 240}, {48, 48, 48, 48, 48, 48}},
      {"odd lengths round the first half down",
       {10, 5, 7},
       true,
       {0, 5, 10, 12, 15, 18},
       {5, 5, 2, 3, 3, 4}},
      {"a one-tick position stays whole", {4, 1, 2}, true, {0, 2, 4, 5, 6}, {2, 2, 1, 1, 1}},
      {"no ticks", {}, true, {}, {}},
  };
  for (const SplitCase& c : cases) {
    SnapshotTables ticks = ticks_of(c.lengths);
    uint8_t restart = 1;
    PositionTable positions;
    ASSERT_TRUE(split_positions(ticks, c.halve, restart, positions).is_ok()) << c.name;
    // A wrong count ends the test here, before the loop compares entries that were not filled.
    ASSERT_EQ(positions.pn, int32_t(c.starts.size())) << c.name;
    for (std::size_t p = 0; p < c.starts.size(); ++p) {
      EXPECT_EQ(positions.pos_start[p], c.starts[p]) << c.name << ", position " << p;
      EXPECT_EQ(positions.pos_length[p], c.expected_lengths[p]) << c.name << ", position " << p;
    }
    EXPECT_EQ(restart, c.halve ? 2 : 1) << c.name;
    // The marks name exactly the positions found, halves included.
    std::vector<int32_t> marked;
    for (uint32_t t = 0; t < ticks.tick_count; ++t) {
      if (ticks.position_start_log.at(t)) marked.push_back(int32_t(t));
    }
    EXPECT_EQ(marked, c.starts) << c.name;
  }
}

TEST(PositionSplit, RestartPositionDoublesInEightBits) {
  SnapshotTables ticks = ticks_of({4});
  PositionTable positions;
  uint8_t restart = 200;
  ASSERT_TRUE(split_positions(ticks, true, restart, positions).is_ok());
  // 200 doubled is 400, which wraps to 400 - 256 = 144 in a uint8_t.
  EXPECT_EQ(restart, 144);
  EXPECT_EQ(halved_start_position(3), 6);
}

TEST(PositionSplit, RejectsMorePositionsThanTheTablesHold) {
  struct Case {
    int positions;
    bool halve;
    bool fits;
  };
  for (const Case& c : std::vector<Case>{
           {256, false, true}, {257, false, false}, {128, true, true}, {129, true, false}}) {
    // Two ticks make every position divisible, so 128 halved give exactly 256 and 129 give 258.
    SnapshotTables ticks = ticks_of(std::vector<int32_t>(std::size_t(c.positions), 2));
    uint8_t restart = 0;
    PositionTable positions;
    const Status status = split_positions(ticks, c.halve, restart, positions);
    EXPECT_EQ(status.is_ok(), c.fits) << c.positions << (c.halve ? " halved" : "");
    if (!c.fits) {
      EXPECT_NE(status.message().find("256 positions"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace convzbl
