#pragma once
// The replay: plays the song tick by tick from its start position, as the machine's replay
// routine would, and records every channel record and register image of each tick.

#include <functional>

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
// Without an observer the SCC and the PSG side play at the same time, each on a thread.
void replay(const SongModel& song, const SampleKit& kit, const RunSettings& settings,
            SnapshotTables& ticks, TickObserver* observer = nullptr);

// One side of the replay alone, for callers that go on with that side's stages while the
// other side plays: the SCC side writes the SCC logs, the PSG side the PSG logs, and the
// clock alone (the control track and the song's structure, which decide the ticks; no
// channel does) the position starts and the markers. Returns the number of ticks played, the
// same for every side; ticks.tick_count is left for the caller to set.
//
// On the SCC side, channel_done(channel, ticks, round) is called for each channel as soon as
// its ticks are recorded, on the thread that played it, so work on one channel's logs can
// begin while other channels still play (ChannelRound::apart). When the side has to be played
// again whole, it is called once more for every channel afterwards, for the channels at the
// same time (ChannelRound::whole). The round that stands reports all the channels: the
// channels played apart report fewer than all of them when they had to be given up, since the
// channel that coupled them reports nothing.
enum class ReplaySide { scc, psg, clock };
enum class ChannelRound { apart, whole };
using ChannelDone = std::function<void(int channel, uint32_t ticks, ChannelRound round)>;
uint32_t replay_side(const SongModel& song, const SampleKit& kit, const RunSettings& settings,
                     SnapshotTables& ticks, ReplaySide side,
                     const ChannelDone& channel_done = nullptr);

}  // namespace convzbl
