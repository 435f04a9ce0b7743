#pragma once
// What a conversion's encoders saw, tick by tick, in the form the decoder gives: the one
// place that reads the snapshot tables for the proof. The values are those after the
// preparation steps (held periods, forced silences, deferred mixer changes, reduced
// volumes), with the waveforms as the module holds them (scaled under -v).

#include <cstdint>

#include "check/tick_values.h"
#include "compile/position_table.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"
#include "song/run_settings.h"
#include "song/song_model.h"

namespace convzbl {

SongStreams played_song(const SnapshotTables& ticks, const PositionTable& positions,
                        const RunSettings& settings, const SongHeader& header);

// The effects as selected: SCC effect j is segment j of `scc`, PSG effect j segment j of
// `tone`. Also fills, per tick, which channels use what the comparison needs to know.
EffectStreams played_effects(const SnapshotTables& ticks, const StreamTables& scc,
                             int32_t scc_effect_count, const StreamTables& tone,
                             int32_t psg_effect_count);

}  // namespace convzbl
