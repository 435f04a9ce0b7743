/*
 * Reduces the tick logs to sixteen flags, one per kit sample, and uses them either to mark the
 * samples of a valid kit or to word a warning when there is none.
 */
#include "conversion/used_samples.h"

#include <algorithm>

namespace convzbl {

std::array<bool, 16> started_samples(const SnapshotTables& ticks) {
  std::array<bool, 16> started{};
  for (uint32_t tick = 0; tick < ticks.tick_count; ++tick) {
    for (int channel = 0; channel < kSccChannels; ++channel) {
      if (ticks.scc_sample_events_log.at(tick, channel).started == 0) continue;
      // The mask keeps the low four bits as the sample number, so the index stays within 0..15: a
      // state of 0x83 marks sample 3.
      started[ticks.scc_sample_tick_log.at(tick, channel).state & 0x0F] = true;
    }
  }
  return started;
}

bool scan_used_samples(const SnapshotTables& ticks, SampleKit& kit) {
  // Cleared before the validity test, so an invalid kit keeps no flags from an earlier scan.
  kit.used.fill(false);
  kit.samples_used = false;
  if (!kit.valid) return false;
  kit.used = started_samples(ticks);
  kit.samples_used = std::any_of(kit.used.begin(), kit.used.end(), [](bool used) { return used; });
  return kit.samples_used;
}

std::optional<std::string> samples_without_kit(const RunSettings& settings, const SampleKit& kit,
                                               const SnapshotTables& ticks) {
  if (kit.valid) return std::nullopt;
  // Scans the logs again because kit.used is all false for an invalid kit.
  const std::array<bool, 16> started = started_samples(ticks);
  std::string numbers;
  int count = 0;
  for (int j = 0; j < 16; ++j) {
    if (!started[j]) continue;
    if (count++ > 0) numbers += ", ";
    numbers += std::to_string(j);
  }
  if (count == 0) return std::nullopt;
  const std::string kit_said = settings.kit_file.empty()
                                   ? "no sample kit was given (the second argument)"
                                   : settings.kit_file + " is not a sample kit";
  return settings.song_file + " starts kit sample" + (count == 1 ? " " : "s ") + numbers +
         ", but " + kit_said;
}

}  // namespace convzbl
