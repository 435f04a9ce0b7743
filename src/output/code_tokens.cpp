/*
 * Tells from a code's first byte how many bytes the code takes, with one rule set per stream kind;
 * SCC and tone share theirs except for one group of codes. The low bits choose the group, and odd
 * bytes give 0 in all of them.
 */
#include "output/code_tokens.h"

namespace convzbl {

namespace {

// Codes with b AND 7 = 2 may carry one extra operand per two-bit field of the upper nibble.
int packed_code_length(uint8_t b, int high_field_with_operand) {
  if (b == 2) return 2;
  // With high_field_with_operand 2, A2h has 2 in both fields and takes 3 bytes, while 22h takes 2.
  // The byte 02h has both fields zero and would count as 1 here, hence its own test above.
  return 1 + (((b >> 4) & 3) == 2 ? 1 : 0) + (((b >> 6) & 3) == high_field_with_operand ? 1 : 0);
}

int scc_or_tone_length(uint8_t b, bool tone) {
  switch (b & 7) {
    case 0:
      return b == 8 ? 2 : 1;
    case 4:
      return 1;
    case 2:
      return packed_code_length(b, 2);
    case 6:
      if (tone) return (b & 8) ? 1 : 3;
      return (b & 8) ? 4 : 3;
    default:
      return 0;
  }
}

int envelope_length(uint8_t b) {
  if ((b & 3) == 0) return b == 4 ? 2 : 1;
  if ((b & 7) == 2) return packed_code_length(b, 3);
  if ((b & 7) == 6) return (b & 8) ? 3 : 1;
  return 0;
}

int noise_length(uint8_t b) {
  if ((b & 3) == 0) return b == 4 ? 2 : 1;
  if ((b & 3) == 2) return 1;
  return 0;
}

}  // namespace

int code_length(StreamKind kind, uint8_t first_byte) {
  switch (kind) {
    case StreamKind::scc:
      return scc_or_tone_length(first_byte, false);
    case StreamKind::tone:
      return scc_or_tone_length(first_byte, true);
    case StreamKind::envelope:
      return envelope_length(first_byte);
    case StreamKind::noise:
      return noise_length(first_byte);
  }
  return 0;
}

}  // namespace convzbl
