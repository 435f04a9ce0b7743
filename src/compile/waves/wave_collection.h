#pragma once
// The song's distinct SCC waveforms and the per-(channel, position) wave lists that tell the
// player when each channel's waveform changes.

#include <array>
#include <cstdint>
#include <vector>

#include "common/status.h"
#include "compile/position_table.h"
#include "compile/waves/wave_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Whether register channel ch receives a waveform in tick t: its own load, or a load of
// the channel it is linked to, which changes its register waveform without its own flag.
bool register_wave_loaded(const SnapshotTables& ticks, uint32_t t, int ch);

// Gathers every waveform a channel loads, channel 0 over the whole song first, then the new
// ones of channel 1 and so on. Waveforms beyond the table's 512 entries are left out.
void collect_waveforms(const SnapshotTables& ticks, WaveTables& waves);

// Number of the first entry of wave_table equal to the 32 bytes, or -1.
int wave_lookup(const WaveTables& waves, const uint8_t* wave32);

// Rebuilds the lookup's index after wave_table or wave_count changed.
void index_waveforms(WaveTables& waves);

// Builds the five lists of every position (list n = channel * pn + position), numbers the
// waveforms they use, with wave_optimisation reorders the table for longer runs of +1
// steps, encodes the lists, finds identical ones and fills wave_track. Fails on a position
// longer than a list can describe.
Status build_wave_lists(const SnapshotTables& ticks, const PositionTable& positions,
                        bool wave_optimisation, WaveTables& waves);

// Lowers the amplitude of every collected waveform for reduction level 1..8; other levels
// leave the table alone.
void scale_waveforms(WaveTables& waves, int scc_level);
// One waveform byte as scale_waveforms leaves it; other levels keep it.
uint8_t scaled_wave_sample(uint8_t sample, int scc_level);

}  // namespace convzbl
