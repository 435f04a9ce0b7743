#pragma once
// The SCC side's replay and stages are the longest chain of a conversion, and a long song
// spends a fifth of that chain in the kernel, which hands out and clears the pages its
// tables fill. Those pages are mapped here instead, on another thread, just ahead of their
// writers: the SCC logs in the order the replay fills them, then the SCC deltas. Only the
// ticks the song plays are mapped, so memory still follows its length.

#include "compile/stream_deltas.h"
#include "replay/snapshot_tables.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"
#include "song/song_model.h"

namespace convzbl {

void warm_scc_tables(const SongModel& song, const SampleKit& kit, const RunSettings& settings,
                     SnapshotTables& ticks, SccDeltas& deltas);

}  // namespace convzbl
