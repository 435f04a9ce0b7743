// The slide byte of an SCC event: pitch slides, tone portamento toward a legato note, or
// the selection of a period-offset macro.

#include "replay/note_tables.h"
#include "replay/scc/scc_event_reader.h"
#include "replay/scc/scc_macros.h"
#include "replay/scc/scc_pitch.h"

namespace convzbl {
namespace {

// Portamento works on plain note numbers. Numbers above the period table fold as the pitch
// step folds them, so the glide ends on the period that the note then plays.
uint32_t portamento_period(uint32_t note_number) {
  const uint32_t k = note_number > 108 ? scc_fold_note_index(note_number) : note_number;
  return period_table()[k];
}

}  // namespace

void scc_take_slide_byte(SccEventReader& ev, uint8_t s) {
  SccState& scc = ev.context.state.scc;
  SccChannel& c = ev.channel();
  if ((s & 7) == 0) {
    scc_select_macro(scc, ev.context.song, ev.ch, SccMacro::period_offset, (s >> 3) & 15);
    if (ev.note_given) c.slide_mode = 0;
    return;
  }
  ev.flags().slide_set = 1;
  const bool was_sliding = uint8_t(c.slide_mode) != 0;
  if ((s & 7) == 1) {
    c.slide_step = (s >> 2) & 0x3C;
    c.slide_speed = 1;
  } else {
    c.slide_step = s >> 4;
    c.slide_speed = 1u << ((s & 7) - 2);
  }
  if (ev.note_given && !ev.new_note) {
    const uint32_t base = was_sliding ? c.slide_offset : 0;
    const uint32_t from = (portamento_period(scc.previous_note >> 1) + base) & 0xFFFF;
    const uint32_t to = portamento_period((c.note & 0xFF) >> 1);
    c.slide_offset = (from - to) & 0xFFFF;
    c.slide_mode = to == from ? 0 : (to < from ? 7 : 5);
    return;
  }
  c.slide_mode = (s & 0x08) ? 4 : 6;
  if (!(was_sliding && !ev.note_given)) c.slide_offset = 0;
}

}  // namespace convzbl
