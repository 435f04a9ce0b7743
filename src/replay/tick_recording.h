#pragma once
// Appending one tick of the replay's live records to the snapshot tables.

#include "replay/replay_state.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Copies every channel record, flag record and both register images to index tick_count,
// then counts the tick.
void record_tick(const ReplayState& state, SnapshotTables& ticks);

}  // namespace convzbl
