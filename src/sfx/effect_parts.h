#pragma once
// Compiled effects are stored as the parts of their chip's stream: effect j's bytes are
// appended to the part pool at part_offset(j), part_length(j) bytes long. The effects must
// already be selected (segments 0 .. count - 1) and the snapshots prepared.

#include <cstdint>

#include "common/status.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Each fails with one line when an effect outgrows its work buffer or the stream's part pool
// or part tables.
Status store_scc_effects(const SnapshotTables& ticks, int32_t scc_effect_count, StreamTables& scc);
Status store_psg_effects(const SnapshotTables& ticks, int32_t psg_effect_count, StreamTables& tone);

}  // namespace convzbl
