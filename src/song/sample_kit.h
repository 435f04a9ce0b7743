#pragma once
// The sample kit: raw sample data and where each of the 16 samples starts, plus which
// samples the song used. Filled by the kit parser and the used-sample scan.

#include <array>
#include <cstdint>
#include <vector>

namespace convzbl {

constexpr uint32_t kSampleDataBytes = 131072;

struct SampleKit {
  SampleKit() : data(kSampleDataBytes, 0) {}

  std::vector<uint8_t> data;  // the kit's sample data area, zero where the kit gives nothing
  uint32_t data_length = 0;
  std::array<uint32_t, 16> start{};  // byte offsets into data
  std::array<int32_t, 16> length{};  // negative when start words are not ascending
  bool valid = false;                // the kit file was accepted
  std::array<bool, 16> used{};       // the replay started the sample on some SCC channel
  bool samples_used = false;

  // Sample frames are read through this, so a sample that runs off the data area reads zeros.
  uint8_t byte(uint32_t offset) const { return offset < kSampleDataBytes ? data[offset] : 0; }
};

}  // namespace convzbl
