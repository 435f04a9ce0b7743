#pragma once
// A hash of a run of bytes for the tables that find identical waveforms and lists without
// comparing against every earlier entry.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace convzbl {

inline uint64_t hash_bytes(const uint8_t* bytes, std::size_t length) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ length;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  for (; i < length; ++i) {
    h = (h ^ bytes[i]) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

}  // namespace convzbl
