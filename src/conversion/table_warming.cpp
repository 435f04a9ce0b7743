#include "conversion/table_warming.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace convzbl {

namespace {

// Ticks mapped at a time across the logs, so the replay, which starts on tick 0 at the same
// moment, finds its next pages mapped soon after the ticks are counted.
constexpr uint32_t kWarmTicks = 4096;
// How far each waveform pool is mapped past its fill: 256 KB, a few milliseconds of a busy
// channel.
constexpr uint32_t kPoolEntriesAhead = 8192;
constexpr auto kPoolCheckInterval = std::chrono::microseconds(200);

}  // namespace

void warm_scc_tables(SnapshotTables& ticks, SccDeltas& deltas, uint32_t count,
                     const std::atomic<bool>& replayed, bool follow_pools) {
  if (count < kTicksWorthWarming) return;
  for (uint32_t first = 0; first < count; first += kWarmTicks) {
    ticks.populate_scc_logs(first, std::min(kWarmTicks, count - first));
  }
  deltas.populate(0, count);
  if (!follow_pools) return;

  // A pool grows by one entry at most per tick, so none needs more than `count` entries.
  SccWaveLog& waves = ticks.scc_wave_log();
  std::array<uint32_t, kSccChannels> mapped{};
  while (!replayed.load(std::memory_order_acquire)) {
    for (int ch = 0; ch < kSccChannels; ++ch) {
      const uint32_t wanted = std::min(count, waves.pool_fill(ch) + kPoolEntriesAhead);
      if (wanted <= mapped[ch]) continue;
      waves.populate_pool(ch, mapped[ch], wanted - mapped[ch]);
      mapped[ch] = wanted;
    }
    std::this_thread::sleep_for(kPoolCheckInterval);
  }
}

void warm_stage_tables(const StageTables& tables, uint32_t count) {
  if (count < kTicksWorthStageWarming || count >= kTicksWorthWarming) return;
  tables.scc_deltas.populate(0, count);
  tables.tone_deltas.populate(0, count);
  tables.envelope_deltas.populate(0, count);
  const auto segments = int32_t(count / kTicksPerSegment + 1);
  tables.scc.populate(segments, int32_t(count * kSccPartBytesPerTick));
  tables.tone.populate(segments, int32_t(count * kTonePartBytesPerTick));
  tables.waves.populate(kSccChannels * tables.positions);
  tables.output.populate(std::max(kLeastModuleBytes, count * kModuleBytesPerTick));
}

}  // namespace convzbl
