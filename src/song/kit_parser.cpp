#include "song/kit_parser.h"

#include <algorithm>
#include <array>
#include <string>

namespace convzbl {

namespace {

constexpr std::size_t kLengthOffset = 3;
constexpr std::size_t kStartWordsOffset = 6;
constexpr std::size_t kDataOffset = 38;
constexpr int kSamples = 16;

uint32_t le16(std::span<const uint8_t> file, std::size_t offset) {
  return file[offset] | (uint32_t{file[offset + 1]} << 8);
}

}  // namespace

Status parse_kit(std::span<const uint8_t> file, SampleKit& kit) {
  kit.valid = false;
  if (file.size() < 3 || file[0] != 'Z' || file[1] != 'B' || file[2] != 'L') return Status::ok();
  if (file.size() < kDataOffset) {
    return Status::fail(
        "Sample kit file ends early: its 38-byte header is cut off at byte offset " +
        std::to_string(file.size()));
  }

  // Bit 16 of the length sits in bit 7 of byte 3, so a kit holds at most 131071 bytes.
  const uint32_t length = ((file[kLengthOffset] & 0x80u) << 9) | le16(file, kLengthOffset + 1);
  if (file.size() - kDataOffset < length) {
    return Status::fail("Sample kit file ends early: " + std::to_string(length) +
                        " bytes of sample data declared at byte offset 3, but the file ends at "
                        "byte offset " +
                        std::to_string(file.size()));
  }

  std::array<uint32_t, kSamples> start{};
  for (int i = 0; i < kSamples; ++i) {
    const std::size_t word_at = kStartWordsOffset + 2 * i;
    start[i] = le16(file, word_at) * 2;  // start words count 2-byte units
    if (start[i] > length) {
      return Status::fail("Sample kit error: sample " + std::to_string(i) + " starts at byte " +
                          std::to_string(start[i]) + ", beyond its " + std::to_string(length) +
                          " bytes of sample data (start word at byte offset " +
                          std::to_string(word_at) + ")");
    }
  }

  std::copy_n(file.begin() + kDataOffset, length, kit.data.begin());
  std::fill(kit.data.begin() + length, kit.data.end(), 0);
  kit.data_length = length;
  kit.start = start;
  // Start words out of ascending order give negative lengths; such samples export empty.
  for (int i = 0; i < kSamples; ++i) {
    const uint32_t next = i + 1 < kSamples ? start[i + 1] : length;
    kit.length[i] = static_cast<int32_t>(next) - static_cast<int32_t>(start[i]);
  }
  kit.valid = true;
  return Status::ok();
}

}  // namespace convzbl
