#pragma once
// Appending one tick of the replay's live records to the snapshot tables.

#include "replay/replay_state.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Copies what the logs keep of every channel record, flag record and register image to
// index tick_count, then counts the tick.
void record_tick(const ReplayState& state, SnapshotTables& ticks);

}  // namespace convzbl
