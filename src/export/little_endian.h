#pragma once
// Little-endian fields of the file formats the listening outputs write (VGM, WAV).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace convzbl {

inline void put_u16_le(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void put_u32_le(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  put_u16_le(bytes, at, static_cast<uint16_t>(value));
  put_u16_le(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace convzbl
