#pragma once
// Where each position of the recorded replay begins and how many ticks it lasts.

#include <array>
#include <cstdint>

namespace convzbl {

constexpr int kMaxPositions = 256;

struct PositionTable {
  int32_t pn = 0;
  std::array<int32_t, kMaxPositions> pos_start{};
  std::array<int32_t, kMaxPositions> pos_length{};
};

}  // namespace convzbl
