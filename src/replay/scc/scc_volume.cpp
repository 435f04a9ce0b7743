// Volume macro with decay of an SCC channel.

#include "replay/scc/scc_volume.h"

#include "replay/note_tables.h"
#include "replay/scc/scc_macros.h"

namespace convzbl {

// Turns one macro row per call into a volume; rows with bit 0 set deepen a fade kept in the
// channel, which lowers later rows too.
uint8_t scc_volume(const SongModel& song, const SccSongLookups& lookups, SccChannel& c) {
  const int type = int(SccMacro::volume);
  const uint32_t m = c.vol_macro & 15;
  if (!lookups.macro_present[type][m]) return 0;
  const uint8_t e = scc_read_one_byte_macro(song, type, m, c.vol_pos);
  // The fade steps before it is subtracted: row 0x19 with vol_fade 2 makes it 3, so level 12
  // becomes 9.
  if ((e & 1) && c.vol_fade < 15) ++c.vol_fade;
  int level = int((e >> 1) & 15) - int(c.vol_fade);
  if (level < 0) level = 0;
  return scaled_volume(level, int(c.volume & 15));
}

}  // namespace convzbl
