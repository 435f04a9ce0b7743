// Macro selection, restart and one-byte row reads of the SCC channels.

#include "replay/scc/scc_macros.h"

namespace convzbl {
namespace {

// Pointers into the live channel and flag records, so writes through them change the replay state
// directly.
struct MacroFields {
  uint32_t* selector;
  uint32_t* pos;
  uint8_t* restarted_flag;
};

MacroFields fields_of(SccState& scc, int ch, SccMacro macro) {
  SccChannel& c = scc.channel[ch];
  SccTickFlags& f = scc.flags[ch];
  switch (macro) {
    case SccMacro::note_offset:
      return {&c.arp_macro, &c.arp_pos, &f.arp_restarted};
    case SccMacro::period_offset:
      return {&c.bend_macro, &c.bend_pos, &f.bend_restarted};
    case SccMacro::volume:
      break;
  }
  return {&c.vol_macro, &c.vol_pos, &f.vol_macro_restarted};
}

}  // namespace

uint8_t scc_read_one_byte_macro(const SongModel& song, int type, uint32_t entry, uint32_t& pos) {
  uint32_t p = pos & (kMacroBytes - 1);
  uint8_t b = scc_macro_byte(song, type, entry, p);
  if (b & 0x80) {
    // The jump byte, bit 7 included, is added to its own position. Masking with kMacroBytes - 1
    // works as a modulo only for a power-of-two size.
    p = (p + b) & (kMacroBytes - 1);
    b = scc_macro_byte(song, type, entry, p);
  }
  // Continues behind the row just used, so after a jump the next read follows the landing row.
  pos = (p + 1) & (kMacroBytes - 1);
  return b;
}

// The number indexes free_running unmasked, so callers must pass 0..15.
void scc_select_macro(SccState& scc, const SongModel& song, int ch, SccMacro macro,
                      uint32_t number) {
  const int type = static_cast<int>(macro);
  MacroFields m = fields_of(scc, ch, macro);
  *m.selector = number | (song.free_running[type][number] ? 0x80u : 0u);
  *m.pos = 0;
  if (macro == SccMacro::volume) scc.channel[ch].vol_fade = 0;
  *m.restarted_flag = 1;
}

void scc_restart_macro(SccState& scc, int ch, SccMacro macro) {
  MacroFields m = fields_of(scc, ch, macro);
  // Leaves before anything changes, so a free-running macro keeps its position and volume fade,
  // and its restarted flag isn't raised.
  if (*m.selector & 0x80) return;
  *m.pos = 0;
  if (macro == SccMacro::volume) scc.channel[ch].vol_fade = 0;
  *m.restarted_flag = 1;
}

}  // namespace convzbl
