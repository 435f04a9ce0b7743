#pragma once
// The SCC stream: the preparation of the SCC snapshots and the building of the SCC parts.

#include "common/status.h"
#include "compile/position_table.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// A silent channel holds its last audible period, in the snapshots themselves, so silence
// shows no period changes to this stream or to any later reader. Then fills the per-tick
// period and volume deltas (0 at tick 0).
void prepare_scc_stream(SnapshotTables& ticks, SccDeltas& deltas);
// The same for channel k over ticks [0, tick_count): each channel's values depend on its own
// alone, so the channels may be prepared one by one, at different times.
void prepare_scc_channel(SnapshotTables& ticks, uint32_t tick_count, int k, SccDeltas& deltas);

// Segmentation, preparation (unless the caller has prepared every channel already),
// encoding, identical parts, tail sharing and reference counts.
enum class SccPreparation { here, done };
Status build_scc_parts(SnapshotTables& ticks, const PositionTable& positions, SccDeltas& deltas,
                       StreamTables& scc, SccPreparation preparation = SccPreparation::here);

}  // namespace convzbl
