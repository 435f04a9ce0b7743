#pragma once
// The PSG tone stream: period, volume and mixer bits of tone channels A, B and C (bank 0).
//
// prepare_tone_stream rewrites the snapshots in place, in three steps whose results are
// those of running each over every channel and tick before the next begins:
//   1. a note taken while the tone is inaudible keeps the last audible period, so a muted
//      note costs no period code;
//   2. a channel without a note or with mixer mode 0 has its volume register forced to 0,
//      and the period and volume deltas are taken (from 0, so tick 0 carries its values);
//   3. a mixer mode change while the channel is silent is deferred to its next note.
// Every later reader of the logs (noise and envelope streams, writer, effects) sees the
// rewritten values.

#include "common/status.h"
#include "compile/position_table.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

void prepare_tone_stream(SnapshotTables& ticks, ToneDeltas& deltas);

// Segmentation, preparation, encoding, identical parts, tail sharing and reference counts
// of the tone stream. Fails with one line when a segment or a table overflows.
Status build_tone_parts(SnapshotTables& ticks, const PositionTable& positions, ToneDeltas& deltas,
                        StreamTables& tone);

}  // namespace convzbl
