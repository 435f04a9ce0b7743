#pragma once
// The PSG noise stream: the noise period (register 6, bank 0) and the markers of the
// control track.
//
// prepare_noise_stream holds the noise period while no tone channel plays noise audibly:
// register 6 of such a tick is overwritten with the last audible value (0 before any), so
// inaudible period changes cost no codes. It reads the volumes the tone preparation has
// already forced to 0, so it must run after prepare_tone_stream.

#include "common/status.h"
#include "compile/position_table.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

void prepare_noise_stream(SnapshotTables& ticks);

// Segmentation, preparation, encoding, identical parts and reference counts of the noise
// stream (it shares no tails). Fails with one line when a segment or a table overflows.
Status build_noise_parts(SnapshotTables& ticks, const PositionTable& positions,
                         StreamTables& noise);

}  // namespace convzbl
