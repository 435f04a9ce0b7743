#include "compile/waves/wave_list_encoding.h"

#include <algorithm>

#include "compile/waves/wave_tables.h"

namespace convzbl {

namespace {

enum Code : uint8_t { kNoChange, kSet, kStepUp, kStepDown, kSetBase };

constexpr uint8_t kEnd = 0x00;
constexpr uint8_t kWait = 0x80;         // + ticks - 1, up to 32 ticks
constexpr uint8_t kRepeat = 0xA0;       // + repeats - 1, up to 32 repeats
constexpr uint8_t kSetWave = 0xC0;      // + 0x20 for waveforms 256..511, + ticks to wait
constexpr uint8_t kSetBaseWave = 0xD0;  // + ticks to wait
constexpr uint8_t kStepDownFlag = 0x40;

// Each tick becomes one code, relative to the previous value set and to the last value that
// was set absolutely.
void classify(const WaveSeqEntry* values, int ticks, uint8_t* codes) {
  bool any = false;
  int32_t prev = 0;
  int32_t base = 0;
  for (int k = 0; k < ticks; ++k) {
    const int32_t v = values[k];
    if (v < 0) {
      codes[k] = kNoChange;
      continue;
    }
    if (!any) {
      codes[k] = kSet;
      base = v;
    } else if (v == prev + 1) {
      codes[k] = kStepUp;
    } else if (v == prev - 1) {
      codes[k] = kStepDown;
    } else if (v == base) {
      codes[k] = kSetBase;
    } else {
      codes[k] = kSet;
      base = v;
    }
    any = true;
    prev = v;
  }
}

int run_of(const uint8_t* codes, int from, int ticks, uint8_t code) {
  int k = from;
  while (k < ticks && codes[k] == code) ++k;
  return k - from;
}

// Writes count units as full blocks of 32 and a last block of 1..32; returns the new end.
int write_blocks(uint8_t* out, int at, int count, uint8_t first_byte) {
  for (; count > 32; count -= 32) out[at++] = first_byte + 31;
  out[at++] = uint8_t(first_byte + count - 1);
  return at;
}

int write_codes(const WaveSeqEntry* values, const uint8_t* codes, int ticks, uint8_t* out) {
  if (ticks == 0) {
    out[0] = kEnd;
    return 1;
  }
  int length = 0;
  int k = 0;
  while (k < ticks) {
    switch (codes[k]) {
      case kNoChange: {
        const int q = run_of(codes, k, ticks, kNoChange);
        if (k + q == ticks) {
          out[length++] = kEnd;
          return length;
        }
        length = write_blocks(out, length, q, kWait);
        k += q;
        break;
      }
      case kSet:
      case kSetBase: {
        // A short wait after the set rides in the low nibble; a long one is coded separately.
        const int z = run_of(codes, k + 1, ticks, kNoChange);
        const int w = z < 16 ? z : 0;
        if (codes[k] == kSet) {
          const int32_t v = values[k];
          out[length++] = uint8_t(kSetWave + ((v & 0x100) ? 0x20 : 0) + w);
          out[length++] = uint8_t(v & 0xFF);
        } else {
          out[length++] = uint8_t(kSetBaseWave + w);
        }
        k += 1 + w;
        break;
      }
      default: {
        const uint8_t code = codes[k];
        const int d = run_of(codes, k, ticks, code);
        int n;
        int z = 0;
        if (k + d == ticks) {
          n = std::min(ticks - k, 7);
        } else if (d < 8) {
          n = d;
          z = std::min(run_of(codes, k + d, ticks, kNoChange), 7);
        } else {
          n = 7;
        }
        out[length++] = uint8_t((code == kStepDown ? kStepDownFlag : 0) + 8 * n + z);
        k += n + z;
        break;
      }
    }
  }
  return length;
}

// Runs of one step byte become the byte and a repeat count.
int fold_repeats(const uint8_t* in, int in_length, uint8_t* out) {
  int length = 0;
  int j = 0;
  while (j < in_length) {
    const uint8_t b = in[j];
    if (b >= 0x01 && b <= 0x7F) {
      out[length++] = b;
      int r = 0;
      while (j + 1 + r < in_length && in[j + 1 + r] == b) ++r;
      // A single repetition inside the list is cheaper as a plain copy of the byte.
      if (r > 0 && (j + 1 + r == in_length || r >= 2)) {
        length = write_blocks(out, length, r, kRepeat);
        j += 1 + r;
      } else {
        j += 1;
      }
    } else if ((b & 0xF0) == 0xC0 || (b & 0xF0) == 0xE0) {
      out[length++] = b;
      if (j + 1 < in_length) out[length++] = in[j + 1];
      j += 2;
    } else {
      out[length++] = b;
      j += 1;
    }
  }
  return length;
}

}  // namespace

int encode_wave_list(const WaveSeqEntry* values, int ticks, uint8_t* out) {
  uint8_t codes[kWaveSeqTicks];
  uint8_t steps[kWaveListBytes];
  classify(values, ticks, codes);
  const int step_length = write_codes(values, codes, ticks, steps);
  return fold_repeats(steps, step_length, out);
}

}  // namespace convzbl
