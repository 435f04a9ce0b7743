#pragma once
// Volume of an SCC channel: the volume macro's level, less its decay, scaled by the
// channel volume.

#include <cstdint>

#include "replay/replay_state.h"

namespace convzbl {

// Reads the next row of the volume macro; an absent macro silences the channel.
uint8_t scc_volume(const SongModel& song, const SccSongLookups& lookups, SccChannel& channel);

}  // namespace convzbl
