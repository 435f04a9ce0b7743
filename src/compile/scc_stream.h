#pragma once
// The SCC stream: the preparation of the SCC snapshots and the building of the SCC parts.

#include "common/status.h"
#include "compile/part_dictionary.h"
#include "compile/position_table.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// A silent channel holds its last audible period, in the snapshots themselves, so silence
// shows no period changes to this stream or to any later reader. Then fills the per-tick
// period and volume deltas (0 at tick 0).
void prepare_scc_stream(SnapshotTables& ticks, SccDeltas& deltas);

// Segmentation, preparation, encoding, identical parts, tail sharing and reference counts.
Status build_scc_parts(SnapshotTables& ticks, const PositionTable& positions, SccDeltas& deltas,
                       StreamTables& scc);

}  // namespace convzbl
