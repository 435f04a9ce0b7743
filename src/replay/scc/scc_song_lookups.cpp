/*
 * Fills the macro-presence and note-period tables that the pitch step reads.
 */
#include "replay/scc/scc_song_lookups.h"

#include "replay/note_tables.h"
#include "replay/scc/scc_pitch.h"

namespace convzbl {

void make_scc_song_lookups(const SongModel& song, SccSongLookups& lookups) {
  for (int type = 0; type < kSccMacroTypes; ++type) {
    for (int e = 0; e < kMacroEntries; ++e) {
      lookups.macro_present[type][e] = song.macro_present(type, e);
    }
  }
  for (uint32_t sum = 0; sum < 256; ++sum) {
    // Halving the sum gives the note index: 242 becomes 121, which folds to 5.
    lookups.note_period[sum] = period_table()[scc_fold_note_index(sum >> 1)];
  }
}

}  // namespace convzbl
