#include "compile/delta_repeats.h"

#include <gtest/gtest.h>

#include "compile/scc_encoder.h"

namespace convzbl {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes fold(const Bytes& first_pass) {
  PartBytes part;
  EXPECT_TRUE(fold_delta_repeats(first_pass, scc_code_shape, part).is_ok());
  return Bytes(part.bytes.begin(), part.bytes.begin() + part.length);
}

Bytes slide(int repeats) {
  Bytes bytes = {0x22, 0xFE};
  bytes.insert(bytes.end(), std::size_t(repeats), 0x32);
  return bytes;
}

TEST(DeltaRepeats, FoldsRunsOfTheRepeatForm) {
  const std::vector<std::pair<Bytes, Bytes>> cases = {
      {slide(8), {0x22, 0xFE, 0x02, 0x08}},
      {slide(3), {0x2A, 0xFE, 0x3A}},
      {slide(4), {0x2A, 0xFE, 0x3A, 0x32}},
      {slide(0), {0x22, 0xFE}},
      // A code with its own volume byte is never merged, nor merges what follows it.
      {{0xA2, 0x01, 0x03, 0x32, 0x32}, {0xA2, 0x01, 0x03, 0x3A}},
      // Implicit codes repeat themselves: 0x12 is followed by six 0x12.
      {{0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12}, {0x12, 0x02, 0x06}},
      // Other codes are copied whole, operands included, even when they look like deltas.
      {{0x16, 0x32, 0x32, 0x32, 0x32, 0x08, 0x32, 0x2E, 0x01, 0x32, 0x32, 0x32, 0x32},
       {0x16, 0x32, 0x32, 0x3A, 0x08, 0x32, 0x2E, 0x01, 0x32, 0x32, 0x3A}},
  };
  for (const auto& [first_pass, expected] : cases) EXPECT_EQ(fold(first_pass), expected);
}

TEST(DeltaRepeats, LongRunsAreCutAt255Repeats) {
  // 300 repeats: 255 folded, then 45 more under the next code, which is the repeat form.
  const Bytes folded = fold(slide(300));
  EXPECT_EQ(folded, (Bytes{0x22, 0xFE, 0x02, 0xFF, 0x32, 0x02, 0x2C}));
  // 256 repeats: the one left over stands alone.
  EXPECT_EQ(fold(slide(256)), (Bytes{0x22, 0xFE, 0x02, 0xFF, 0x32}));
  EXPECT_EQ(fold(slide(255)), (Bytes{0x22, 0xFE, 0x02, 0xFF}));
}

TEST(DeltaRepeats, RejectsACodeCutShort) {
  PartBytes part;
  EXPECT_FALSE(fold_delta_repeats(Bytes{0x14, 0x22}, scc_code_shape, part).is_ok());
}

}  // namespace
}  // namespace convzbl
