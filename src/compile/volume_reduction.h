#pragma once
// Option -v: lowers the volumes in the recorded register images, level 1..8 (0 leaves them).
// PSG: tone volume registers of bank 0, except silence (0) and envelope mode (16).
// SCC: only channels that play a sample in the tick; the waveforms of the other ticks are
// scaled down instead when the waveform table is final.

#include "replay/snapshot_tables.h"

namespace convzbl {

void reduce_psg_volumes(SnapshotTables& ticks, int psg_level);
void reduce_scc_volumes(SnapshotTables& ticks, int scc_level);

}  // namespace convzbl
