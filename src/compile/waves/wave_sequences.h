#pragma once
// Per (channel, position): the waveform number each tick switches the channel to, and the
// numbering that gives the waveforms the lists use the numbers 0, 1, 2, ...

#include <array>
#include <cstdint>
#include <vector>

#include "compile/position_table.h"
#include "compile/waves/wave_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Fills wave_list_info and wave_seq of the 5 * pn lists from the logs. Positions must lie
// inside the recorded ticks and last at most kWaveSeqTicks ticks.
void build_wave_sequences(const SnapshotTables& ticks, const PositionTable& positions,
                          WaveTables& waves);

// Marks the waveforms the lists use, numbers them in table order and rewrites the lists
// with the new numbers; wave_table itself keeps its order.
void number_used_waveforms(WaveTables& waves);

// Rewrites every waveform number in the lists through wave_remap.
void apply_wave_remap(WaveTables& waves);

}  // namespace convzbl
