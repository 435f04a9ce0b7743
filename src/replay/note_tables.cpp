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

// Made when the program starts rather than on first use, so the channels, which look them
// up every tick, need not test whether they are made yet. Nothing reads them before main.
const std::array<uint32_t, kNoteIndices> kPeriods = make_table(16.0);
const std::array<uint32_t, kNoteIndices> kEnvelopePeriods = make_table(128.0);

// Every level x volume / 15 a channel can ask for, rounded to the nearest (no product is a
// half): a lookup is cheaper than the division, and each channel scales every tick.
constexpr std::array<std::array<uint8_t, 16>, 16> scaled_volume_table() {
  std::array<std::array<uint8_t, 16>, 16> table{};
  for (int level = 0; level < 16; ++level) {
    for (int volume = 0; volume < 16; ++volume) {
      table[level][volume] = static_cast<uint8_t>((level * volume * 2 + 15) / 30);
    }
  }
  return table;
}
constexpr std::array<std::array<uint8_t, 16>, 16> kScaledVolumes = scaled_volume_table();

}  // namespace

const std::array<uint32_t, kNoteIndices>& period_table() {
  return kPeriods;
}

const std::array<uint32_t, kNoteIndices>& envelope_period_table() {
  return kEnvelopePeriods;
}

uint8_t scaled_volume(int level, int volume) {
  return kScaledVolumes[level & 15][volume & 15];
}

}  // namespace convzbl
