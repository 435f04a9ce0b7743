#pragma once
// The sample kit: raw sample data and where each of the 16 samples starts, plus which
// samples the song used. Filled by the kit parser and the used-sample scan.

#include <array>
#include <cstdint>
#include <vector>

#include "common/lazy_array.h"

namespace convzbl {

constexpr uint32_t kSampleDataBytes = 131072;

struct SampleKit {
  // The data area reads as zero without a page of it written: most kits fill a small part
  // of it, and clearing all of it was a fault for each of its 32 pages in every run.
  SampleKit() : data(kSampleDataBytes) {}

  // The kit's sample data area, zero where the kit gives nothing.
  std::vector<uint8_t, UntouchedAllocator<uint8_t>> data;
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
