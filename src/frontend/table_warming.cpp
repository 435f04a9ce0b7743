#include "frontend/table_warming.h"

#include <algorithm>

#include "replay/replay.h"

namespace convzbl {

namespace {

// Ticks mapped at a time across the logs, so the replay, which starts on tick 0 at the same
// moment, finds its next pages mapped soon after this thread has counted the ticks.
constexpr uint32_t kWarmTicks = 4096;

}  // namespace

void warm_scc_tables(const SongModel& song, const SampleKit& kit, const RunSettings& settings,
                     SnapshotTables& ticks, SccDeltas& deltas) {
  const uint32_t count = count_ticks(song, kit, settings, ticks);
  for (uint32_t first = 0; first < count; first += kWarmTicks) {
    ticks.populate_scc_logs(first, std::min(kWarmTicks, count - first));
  }
  deltas.populate(0, count);
}

}  // namespace convzbl
