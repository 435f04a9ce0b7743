#pragma once
// Cutting a stream's byte codes into tokens, one code each, so that the module shows every
// code as one item of its "  byte" line.

#include <cstdint>

namespace convzbl {

enum class StreamKind { scc, tone, noise, envelope };

// Bytes taken by the code that starts with first_byte. 0 for a byte with which no code of the
// stream starts (in a pattern list such a byte starts a part reference instead).
int code_length(StreamKind kind, uint8_t first_byte);

// A first byte in a pattern list that starts a two-byte part reference.
inline bool starts_part_reference(uint8_t first_byte) {
  return (first_byte & 1) != 0;
}

}  // namespace convzbl
