#include "song/kit_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// Zero from `from` to the end of the data area, as a fill would leave it, but writing only
// the words that are not zero yet (an earlier kit's bytes): a fresh area is only read, and
// reading an unwritten page costs the system far less than writing one.
void clear_beyond(SampleKit& kit, std::size_t from) {
  uint8_t* const end = kit.data.data() + kit.data.size();
  uint8_t* at = kit.data.data() + from;
  for (; at < end && (reinterpret_cast<std::uintptr_t>(at) & 7) != 0; ++at) *at = 0;
  for (; at + 8 <= end; at += 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    if (word != 0) std::memset(at, 0, 8);
  }
  for (; at < end; ++at) *at = 0;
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
  clear_beyond(kit, length);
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
