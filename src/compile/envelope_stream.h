#pragma once
// The PSG envelope stream: the hardware envelope period (registers 11-12, bank 0) and the
// envelope shape (register 13).
//
// prepare_envelope_stream holds the envelope period while nothing uses or sets it: unless a
// tone channel with a note has the envelope on, or an event set the envelope value, the
// tick's registers 11-12 are overwritten with the last used period (0 before any). Then it
// takes the period deltas, starting from 0x20000, a value no period reaches, so that tick 0
// always carries its period in full.

#include "common/status.h"
#include "compile/position_table.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

void prepare_envelope_stream(SnapshotTables& ticks, EnvelopeDeltas& deltas);

// Segmentation, preparation, encoding, identical parts, tail sharing and reference counts
// of the envelope stream. Fails with one line when a segment or a table overflows.
Status build_envelope_parts(SnapshotTables& ticks, const PositionTable& positions,
                            EnvelopeDeltas& deltas, StreamTables& envelope);

}  // namespace convzbl
