#pragma once
// The optional reordering of the waveform table: waveforms are renumbered so that more of a
// channel's changes become steps to the next number, which the lists code in one byte.

#include "compile/position_table.h"
#include "compile/waves/wave_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Moves each entry i of wave_table to position wave_remap[i] (a later entry wins a shared
// position; a position no entry reaches holds zero bytes), then resets wave_remap to the
// identity.
void permute_wave_table(WaveTables& waves);

// Starting from numbered lists (number_used_waveforms), puts the table into list numbering
// and then repeats renumbering passes until one changes nothing or the numbering comes back
// to one it has had before, so that every song ends.
void reorder_waveforms(const SnapshotTables& ticks, const PositionTable& positions,
                       WaveTables& waves);

}  // namespace convzbl
