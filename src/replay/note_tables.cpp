#include "replay/note_tables.h"

#include <cmath>

namespace convzbl {
namespace {

// Entry n is the AY clock divided by the divider and the frequency of note n, where note 58
// is A at 440 Hz; entry 0 repeats entry 1.
std::array<uint32_t, kNoteIndices> make_table(double divider) {
  std::array<uint32_t, kNoteIndices> table{};
  for (int n = 1; n < kNoteIndices; ++n) {
    double frequency = 440.0 * std::pow(2.0, (n - 58) / 12.0);
    table[n] = static_cast<uint32_t>(std::lround(1789772.5 / (divider * frequency)));
  }
  table[0] = table[1];
  return table;
}

}  // namespace

const std::array<uint32_t, kNoteIndices>& period_table() {
  static const std::array<uint32_t, kNoteIndices> table = make_table(16.0);
  return table;
}

const std::array<uint32_t, kNoteIndices>& envelope_period_table() {
  static const std::array<uint32_t, kNoteIndices> table = make_table(128.0);
  return table;
}

uint8_t scaled_volume(int level, int volume) {
  // Integer form of rounding level * volume / 15 to the nearest (no product is a half).
  return static_cast<uint8_t>((level * volume * 2 + 15) / 30);
}

}  // namespace convzbl
