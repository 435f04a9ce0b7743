#pragma once
// The second pass of the encoders whose parts hold delta codes (SCC, PSG tone, envelope):
// runs of a delta code repeated as one-byte codes are folded into either bit 3 of the code
// (it then covers two ticks) or a repeat code 0x02 with a count.
//
// For a delta code b with no trailing operand that blocks merging, let r be its repeat form
// (F = 3 when b carries an explicit delta, else b) and n the number of bytes equal to r that
// follow. n >= 6: b, [d], 0x02, n (at most 255 repeats are folded at once; the walk then
// meets the next repeated code and treats it by the same rule). 1 <= n <= 5: b | 8, [d],
// and one repeat is absorbed. Otherwise the code is copied as it is.

#include <cstdint>
#include <span>

#include "common/status.h"
#include "compile/part_dictionary.h"

namespace convzbl {

// How the second pass reads the code that starts with a byte.
struct CodeShape {
  bool delta = false;           // a delta code: bits 0-2 = 010, F and V in bits 4-5 and 6-7
  int length = 1;               // bytes of the whole code, operands included
  bool repeatable = false;      // delta code that may absorb following repeats
  bool has_delta_byte = false;  // F = 2: an explicit delta byte follows the first byte
};
using CodeShapeRule = CodeShape (*)(uint8_t first_byte);

// Shape of a delta code b: an explicit delta byte when F = 2, plus trailing_bytes more;
// repeatable as given by the stream.
CodeShape delta_code_shape(uint8_t b, int trailing_bytes, bool repeatable);

constexpr uint8_t kRepeatCode = 0x02;
constexpr int kMaxRepeatCount = 255;

// Folds the repeats of first_pass into part. Fails when a code runs past the input's end
// (a fault of the first pass) or the part exceeds its byte limit.
Status fold_delta_repeats(std::span<const uint8_t> first_pass, CodeShapeRule shape,
                          PartBytes& part);

}  // namespace convzbl
