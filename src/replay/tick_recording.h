#pragma once
// Appending one tick of the replay's live records to the snapshot tables.

#include "replay/replay_state.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Copy what the logs keep of the channel records, flag records and register image of one
// side to index t. The two sides write disjoint logs, and each group of SCC channels
// [first, end) its own entries (the enable byte with channel 0), so they may all record at
// the same time.
void record_scc_tick(const SccState& scc, uint32_t t, int first, int end, SnapshotTables& ticks);
void record_psg_tick(const PsgState& psg, uint32_t t, SnapshotTables& ticks);

}  // namespace convzbl
