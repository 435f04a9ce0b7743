#pragma once
// Appending one tick of the replay's live records to the snapshot tables.

#include "replay/replay_state.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Copy what the logs keep of the SCC or the PSG channel records, flag records and register
// image to index t.
void record_scc_tick(const SccState& scc, uint32_t t, SnapshotTables& ticks);
void record_psg_tick(const PsgState& psg, uint32_t t, SnapshotTables& ticks);

}  // namespace convzbl
