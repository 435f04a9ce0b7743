#pragma once
// The SCC side's replay and stages are the longest chain of a conversion, and a long song
// spent a fifth of that chain in the kernel, which hands out and clears the pages its tables
// fill. Those pages are mapped here instead, on another thread, just ahead of their writers:
// the SCC logs in the order the replay fills them, then the SCC deltas, then, while the
// replay runs, the waveform pools a little ahead of their fill. The logs and deltas are
// mapped for exactly the ticks the song plays; the pools at most kPoolEntriesAhead entries
// (or one 2 MB page) past their end, so memory still follows the song's length. A song
// shorter than kTicksWorthWarming is left to fault its pages in itself: its replay is over
// before the mapping would pay for the thread's share of the mapping lock and the cores.

#include <atomic>

#include "compile/stream_deltas.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// For a song of `count` ticks. Follows the pools until `replayed` is set, and not at all
// without follow_pools (on the replay's own thread, when no other could start).
// Measured: 10,200 ticks ran 0.4 ms faster without the mapping, 99,960 ticks alike, and
// 261,120 ticks 5 ms slower.
constexpr uint32_t kTicksWorthWarming = 65536;

void warm_scc_tables(SnapshotTables& ticks, SccDeltas& deltas, uint32_t count,
                     const std::atomic<bool>& replayed, bool follow_pools);

}  // namespace convzbl
