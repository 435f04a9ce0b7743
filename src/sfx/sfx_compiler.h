#pragma once
// Compiles a sound-effect bank: per chip, selects the effects of every position and, only
// when there is at least one, prepares that chip's snapshots as its stream compiler would and
// stores each effect as a part of the chip's stream (SCC effects in the SCC stream, PSG
// effects in the PSG tone stream). Runs after the position split; SCC first, then PSG.

#include <cstdint>

#include "common/status.h"
#include "compile/position_table.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Each fails with one line for an effect longer than 1024 ticks or its work buffer, or for
// effects that overflow the stream's part pool.
Status compile_scc_effects(SnapshotTables& ticks, const PositionTable& positions, SccDeltas& deltas,
                           StreamTables& scc, int32_t& scc_effect_count);
Status compile_psg_effects(SnapshotTables& ticks, const PositionTable& positions,
                           ToneDeltas& tone_deltas, EnvelopeDeltas& envelope_deltas,
                           StreamTables& tone, int32_t& psg_effect_count);

}  // namespace convzbl
