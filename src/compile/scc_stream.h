#pragma once
// The SCC stream: the preparation of the SCC snapshots and the building of the SCC parts.

#include <span>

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
// The same for channel k over ticks [0, tick_count): each channel's values depend on its own
// alone, so the channels may be prepared one by one, at different times.
void prepare_scc_channel(SnapshotTables& ticks, uint32_t tick_count, int k, SccDeltas& deltas);

// Segmentation, preparation, encoding, identical parts, tail sharing and reference counts.
Status build_scc_parts(SnapshotTables& ticks, const PositionTable& positions, SccDeltas& deltas,
                       StreamTables& scc);

// Channel k's segments and parts, made as soon as the channel is prepared (other channels
// may still be playing); join_scc_parts then does what build_scc_parts does for prepared
// channels, from every channel's parts in channel order.
void build_scc_channel_parts(const SnapshotTables& ticks, const PositionTable& positions,
                             const SccDeltas& deltas, const StreamTables& scc, int k,
                             ChannelParts& out);
Status join_scc_parts(std::span<const ChannelParts> channels, StreamTables& scc);

}  // namespace convzbl
