#pragma once
// Lookups the SCC channel steps consult every tick, made from the song when the replay
// starts: the song stays as parsed for the whole run, and a lookup here costs less than
// working the answer out from the song's own fields each time.

#include <cstdint>

#include "song/song_model.h"

namespace convzbl {

constexpr int kSccMacroTypes = 4;  // wave, note offsets, period offsets, volume

struct SccSongLookups {
  // Whether the song has macro entry e of SCC macro type t.
  bool macro_present[kSccMacroTypes][kMacroEntries];
  // The tone period of note byte plus note offset byte (both note x 2, added modulo 256),
  // with the note folded into the period table.
  uint32_t note_period[256];
};

void make_scc_song_lookups(const SongModel& song, SccSongLookups& lookups);

}  // namespace convzbl
