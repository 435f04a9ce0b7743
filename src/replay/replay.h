#pragma once
// The replay: plays the song tick by tick from its start position, as the machine's replay
// routine would, and records every channel record and register image of each tick.

#include "replay/replay_state.h"
#include "replay/snapshot_tables.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"
#include "song/song_model.h"

namespace convzbl {

// Sees the replay's live records after each tick is recorded. The snapshot tables keep only
// what the stages after the replay read; tests of the replay itself watch whole records here.
class TickObserver {
 public:
  virtual ~TickObserver() = default;
  virtual void tick_recorded(const ReplayState& state, uint32_t tick) = 0;
};

// Plays until the song passes its loop end or stop position, or until the tick limit (the
// smaller of 0x40000 and the tables' capacity). On return ticks.tick_count ticks are
// recorded; only the pages those ticks need are touched.
void replay(const SongModel& song, const SampleKit& kit, const RunSettings& settings,
            SnapshotTables& ticks, TickObserver* observer = nullptr);

}  // namespace convzbl
