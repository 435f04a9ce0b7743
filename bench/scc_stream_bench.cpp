// Building the SCC stream of a replay at the tick limit: 256 positions of 1024 ticks, each
// channel changing its note every 48 ticks with slides and volume fades in between.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "compile/part_dictionary.h"
#include "compile/scc_stream.h"

namespace convzbl {
namespace {

// Times the building of SCC parts and pattern lists from a synthetic song. The constructor fills
// the per-tick tables and the position table once, outside the timed loop. Each iteration then
// runs both build steps over the same song into one reused set of stream tables, and the counters
// afterwards describe what the last iteration left there.
struct LongSong {
  LongSong() : ticks(kTickLimit), deltas(kTickLimit) {
    // The fixed seed gives the same song on each run, so timings and counters can be compared.
    std::mt19937 random(11);
    ticks.tick_count = kTickLimit;
    int32_t period[kSccChannels] = {};
    uint8_t volume[kSccChannels] = {};
    int32_t step[kSccChannels] = {};
    for (uint32_t t = 0; t < kTickLimit; ++t) {
      SccControlRegisters& registers = ticks.scc_registers_log.at(t);
      registers = SccControlRegisters{};
      for (int k = 0; k < kSccChannels; ++k) {
        SccTickFlagBits& flags = ticks.scc_tick_flags_log.at(t, k);
        flags = SccTickFlagBits{};
        ticks.scc_channel_log.at(t, k) = SccChannelTick{};
        ticks.scc_sample_tick_log.at(t, k) = SccSampleTick{};
        ticks.scc_sample_events_log.at(t, k) = SccSampleEventBits{};
        // Notes are staggered by channel: channel 0 starts at ticks 0 and 48, channel 1 at 1 and
        // 49. Until its first note a channel stays at period and volume zero.
        if (t % 48 == uint32_t(k)) {
          flags.note_set = 1;
          period[k] = 200 + int32_t(random() % 12) * 40;
          volume[k] = uint8_t(8 + random() % 8);
          step[k] = int32_t(random() % 3) - 1;
        } else {
          // Notes start between 200 and 640 and slide at most 47 ticks by one, so the period stays
          // within 153 to 687: never negative, and fitting two bytes.
          period[k] += step[k];
          // A note starting at 8 can fade out before the next; the test stops the unsigned volume
          // wrapping to 255.
          if (t % 4 == 0 && volume[k] > 0) --volume[k];
        }
        registers.period[k][0] = uint8_t(period[k] & 0xFF);
        registers.period[k][1] = uint8_t(period[k] >> 8);
        registers.volume[k] = volume[k];
      }
    }
    positions.pn = 256;
    for (int p = 0; p < 256; ++p) {
      positions.pos_start[std::size_t(p)] = p * 1024;
      positions.pos_length[std::size_t(p)] = 1024;
    }
  }
  SnapshotTables ticks;
  SccDeltas deltas;
  PositionTable positions;
};

void SccStreamAtTheTickLimit(benchmark::State& state) {
  auto song = std::make_unique<LongSong>();
  auto scc = std::make_unique<StreamTables>(kSccStreamLimits);
  for (auto _ : state) {
    Status status = build_scc_parts(song->ticks, song->positions, song->deltas, *scc);
    if (status.is_ok()) status = build_pattern_lists(song->positions, *scc);
    if (!status.is_ok()) {
      state.SkipWithError(status.message().c_str());
      break;
    }
  }
  int64_t shared = 0;
  int64_t distinct = 0;
  for (int32_t i = 0; i < scc->segment_count; ++i) {
    shared += scc->share_flag[i];
    // A part that names itself is the first of its kind: part_same of 0, 1, 0 counts two distinct.
    distinct += scc->part_same[i] == i ? 1 : 0;
  }
  state.counters["parts"] = scc->segment_count;
  state.counters["distinct"] = double(distinct);
  state.counters["shared"] = double(shared);
  state.counters["pool"] = scc->part_pool_fill;
}
BENCHMARK(SccStreamAtTheTickLimit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace convzbl

BENCHMARK_MAIN();
