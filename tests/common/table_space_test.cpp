#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/lazy_array.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"
#include "support/system_probe.h"

namespace convzbl {
namespace {

TEST(TableSpaceTest, ArraysStartOnPagesOfTheirOwnAndStayWithinTheRoom) {
  TableSpace space(TableSpace::room<uint8_t>(10) + TableSpace::room<int32_t>(2000));
  LazyArray<uint8_t> small(space, 10);
  LazyArray<int32_t> large(space, 2000);
  const auto first = reinterpret_cast<std::uintptr_t>(small.data());
  const auto second = reinterpret_cast<std::uintptr_t>(large.data());
  EXPECT_EQ(first % 4096, 0u);
  EXPECT_EQ(second, first + 2 * 4096);  // a page of its own, and the untouched one after it
  EXPECT_EQ(space.spare(), 0u);
  // Fresh pages read as zero and take writes up to the last entry.
  EXPECT_EQ(large[1999], 0);
  large[1999] = -1;
  small[9] = 7;
  EXPECT_EQ(large[1999], -1);
  EXPECT_THROW(LazyArray<uint8_t>(space, 1), std::logic_error);
}

#ifdef CONVZBL_TABLE_GUARDS
// Under the address sanitizer the bytes after an array are unaddressable: a write one element
// past its end stops the run, as past the end of a heap block.
TEST(TableSpaceDeathTest, AWritePastAnArrayIsReported) {
  TableSpace space(2 * TableSpace::room<int32_t>(10));
  LazyArray<int32_t> first(space, 10);
  LazyArray<int32_t> second(space, 10);
  volatile int32_t* values = first.data();
  values[9] = 1;  // the last entry is fine
  EXPECT_DEATH(values[10] = 1, "use-after-poison");
}
#endif

TEST(TableSpaceTest, MovingASpaceLeavesItsArraysInPlace) {
  TableSpace space(TableSpace::room<int32_t>(16));
  LazyArray<int32_t> values(space, 16);
  values[3] = 42;
  TableSpace moved(std::move(space));
  EXPECT_EQ(values[3], 42);
  EXPECT_EQ(moved.spare(), 0u);
}

// Each owner adds up its arrays before reserving: a room that counted too little would
// throw while building, one that counted too much would leave bytes spare.
TEST(TableSpaceTest, EveryOwnerReservesExactlyWhatItsArraysTake) {
  for (const uint32_t ticks : {1u, 1000u, 4097u, kTickLimit}) {
    SCOPED_TRACE(ticks);
    EXPECT_EQ(SnapshotTables(ticks).spare_room(), 0u);
    EXPECT_EQ(SccDeltas(ticks).space.spare(), 0u);
    EXPECT_EQ(ToneDeltas(ticks).space.spare(), 0u);
    EXPECT_EQ(EnvelopeDeltas(ticks).space.spare(), 0u);
  }
  for (const StreamLimits& limits :
       {kSccStreamLimits, kToneStreamLimits, kNoiseStreamLimits, kEnvelopeStreamLimits}) {
    SCOPED_TRACE(limits.name);
    EXPECT_EQ(StreamTables(limits).space.spare(), 0u);
  }
}

TEST(UntouchedAllocatorTest, BytesReadZeroWithNoPageWrittenAndCopyAsUsual) {
  using Bytes = std::vector<uint8_t, UntouchedAllocator<uint8_t>>;
  constexpr std::size_t kBytes = std::size_t(128) << 10;
  Bytes bytes(kBytes);
  EXPECT_FALSE(testing::page_is_resident(bytes.data())) << "the vector wrote its first page";
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), std::ptrdiff_t(kBytes));
  bytes[5] = 0x5A;
  bytes[kBytes - 1] = 0xA5;
  const Bytes copy = bytes;
  EXPECT_EQ(copy[5], 0x5A);
  EXPECT_EQ(copy[kBytes - 1], 0xA5);
  EXPECT_EQ(std::count(copy.begin(), copy.end(), 0), std::ptrdiff_t(kBytes - 2));
}

#ifdef CONVZBL_TABLE_GUARDS
TEST(UntouchedAllocatorDeathTest, AWritePastTheLastElementIsReported) {
  std::vector<uint8_t, UntouchedAllocator<uint8_t>> bytes(100);
  volatile uint8_t* data = bytes.data();
  data[99] = 1;
  EXPECT_DEATH(data[100] = 1, "use-after-poison");
}
#endif

}  // namespace
}  // namespace convzbl
