#pragma once
// Code pieces the three PSG encoders share: rest runs and the period field of delta codes.

#include <cstdint>

#include "compile/part_dictionary.h"

namespace convzbl {

// How a stream writes rests: short_code_step x (n + 1) for runs of 1..short_limit ticks,
// else long_code and a count byte (0 = 256 ticks), a run above 256 being split off in
// pieces of 256.
struct RestForm {
  uint8_t long_code;
  int32_t short_limit;
  int32_t short_code_step;
};

constexpr RestForm kToneRestForm{0x08, 30, 8};
// Noise and envelope parts.
constexpr RestForm kQuarterRestForm{0x04, 62, 4};

// Appends the codes of a rest of n >= 1 ticks; false when the part is full.
inline bool append_rest_run(const RestForm& form, int32_t n, PartBytes& part) {
  while (n > form.short_limit) {
    if (!part.push(form.long_code)) return false;
    if (n <= 256) return part.push(uint8_t(n & 0xFF));
    if (!part.push(0x00)) return false;
    n -= 256;
  }
  return part.push(uint8_t((n + 1) * form.short_code_step));
}

// The F field of a delta code for period change d: 0 none, 3 the remembered delta again,
// 1 its negation, 2 an explicit byte follows and becomes the remembered delta. The tests
// run in this order, so with nothing remembered (0) every change is explicit.
inline int period_delta_field(int32_t d, int32_t& remembered) {
  if (d == 0) return 0;
  if (d == remembered) return 3;
  if (d == -remembered) return 1;
  remembered = d;
  return 2;
}

// Bits 0-2 of a delta code's first byte.
constexpr uint8_t kDeltaCodeBits = 0x02;

}  // namespace convzbl
