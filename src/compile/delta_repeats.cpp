/*
 * Copies first-pass codes into a part while shortening runs of a delta code that is followed by
 * its own one-byte repeat form. The caller's shape rule gives each code's length, so the walk
 * steps from code to code and does not take an operand for a code. Output is only appended, so the
 * caller must empty the part first.
 */
#include "compile/delta_repeats.h"

#include <algorithm>
#include <string>

namespace convzbl {

namespace {

constexpr uint8_t kTwoTicksBit = 0x08;

int period_field(uint8_t b) {
  return (b >> 4) & 3;
}

// A repeated delta code carries no delta byte: an explicit delta is remembered and the
// repeats add it again (F = 3).
uint8_t repeat_form(uint8_t b) {
  // Setting both F bits turns F = 2 into F = 3: 0x22 becomes 0x32.
  return period_field(b) == 2 ? uint8_t(b | 0x30) : b;
}

}  // namespace

CodeShape delta_code_shape(uint8_t b, int trailing_bytes, bool repeatable) {
  CodeShape shape;
  shape.delta = true;
  shape.has_delta_byte = period_field(b) == 2;
  shape.length = 1 + (shape.has_delta_byte ? 1 : 0) + trailing_bytes;
  shape.repeatable = repeatable;
  return shape;
}

Status fold_delta_repeats(std::span<const uint8_t> first_pass, CodeShapeRule shape_of,
                          PartBytes& part) {
  const auto overflow = [] {
    return Status::fail("a part exceeds " + std::to_string(kSegmentByteLimit) + " bytes");
  };
  const std::size_t end = first_pass.size();
  std::size_t pos = 0;
  while (pos < end) {
    const uint8_t b = first_pass[pos];
    const CodeShape shape = shape_of(b);
    // Checked before anything is copied, so the operand reads below stay inside first_pass.
    if (pos + std::size_t(shape.length) > end) {
      return Status::fail("a code runs past the end of its part");
    }
    const std::size_t next = pos + std::size_t(shape.length);
    if (!shape.delta || !shape.repeatable) {
      for (std::size_t i = pos; i < next; ++i) {
        if (!part.push(first_pass[i])) return overflow();
      }
      pos = next;
      continue;
    }
    const uint8_t r = repeat_form(b);
    std::size_t repeats = 0;
    while (next + repeats < end && first_pass[next + repeats] == r) ++repeats;

    // Only one repeat is absorbed here; the others are met as codes of their own. A code with 3
    // repeats becomes b | 8, then r | 8, which absorbs the last one.
    const bool two_ticks = repeats >= 1 && repeats <= 5;
    if (!part.push(two_ticks ? uint8_t(b | kTwoTicksBit) : b)) return overflow();
    if (shape.has_delta_byte && !part.push(first_pass[pos + 1])) return overflow();
    if (repeats >= 6) {
      // The count must fit one byte. Of 300 repeats 255 are folded; the next one then starts a new
      // code with the remaining 44 as its repeats.
      const std::size_t folded = std::min<std::size_t>(repeats, kMaxRepeatCount);
      if (!part.push(kRepeatCode) || !part.push(uint8_t(folded))) return overflow();
      pos = next + folded;
    } else {
      pos = next + (two_ticks ? 1 : 0);
    }
  }
  return Status::ok();
}

}  // namespace convzbl
