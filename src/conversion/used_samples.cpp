#include "conversion/used_samples.h"

#include <algorithm>

namespace convzbl {

bool scan_used_samples(const SnapshotTables& ticks, SampleKit& kit) {
  kit.used.fill(false);
  kit.samples_used = false;
  if (!kit.valid) return false;
  for (uint32_t tick = 0; tick < ticks.tick_count; ++tick) {
    for (int channel = 0; channel < kSccChannels; ++channel) {
      if (ticks.scc_sample_events_log.at(tick, channel).started == 0) continue;
      kit.used[ticks.scc_sample_tick_log.at(tick, channel).state & 0x0F] = true;
    }
  }
  kit.samples_used = std::any_of(kit.used.begin(), kit.used.end(), [](bool used) { return used; });
  return kit.samples_used;
}

}  // namespace convzbl
