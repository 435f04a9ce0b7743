// Pitch of an SCC channel: note, note-offset macro, octave folding, slide or period-offset
// macro.

#include "replay/scc/scc_pitch.h"

#include "replay/scc/scc_macros.h"

namespace convzbl {
namespace {

// One slide tick. Returns the period with the slide applied; a portamento that reaches its
// note ends the slide and leaves the plain period.
uint32_t slide(SccChannel& c, uint8_t tick_phase, uint32_t period) {
  if ((tick_phase & c.slide_speed) == 0) return (period + c.slide_offset) & 0xFFFF;
  switch (c.slide_mode & 3) {
    case 0:
      c.slide_offset = (c.slide_offset + c.slide_step) & 0xFFFF;
      break;
    case 2:
      c.slide_offset = (c.slide_offset - c.slide_step) & 0xFFFF;
      break;
    case 1: {
      // Rising from a negative offset: done once it is no longer negative.
      const uint32_t t = c.slide_offset + c.slide_step;
      if ((t & 0x8000) == 0) {
        c.slide_mode = 0;
        return period;
      }
      c.slide_offset = t & 0xFFFF;
      break;
    }
    default: {
      // Falling from a positive offset: done once it would turn negative.
      const uint32_t t = c.slide_offset - c.slide_step;
      if (t & 0x8000) {
        c.slide_mode = 0;
        return period;
      }
      c.slide_offset = t & 0xFFFF;
      break;
    }
  }
  return (period + c.slide_offset) & 0xFFFF;
}

}  // namespace

bool scc_pitch(ReplayContext& context, int ch, uint32_t& period) {
  const SongModel& song = context.song;
  const SccSongLookups& lookups = context.state.scc.lookups;
  SccChannel& c = context.state.scc.channel[ch];
  const uint32_t n = c.note & 0xFF;
  if (n == 0) return false;

  uint32_t offset = 0;
  const uint32_t arp = c.arp_macro & 15;
  if (lookups.macro_present[int(SccMacro::note_offset)][arp]) {
    const uint8_t a = scc_read_one_byte_macro(song, int(SccMacro::note_offset), arp, c.arp_pos);
    offset = (2u * a) & 0xFF;
  }
  uint32_t p = lookups.note_period[(n + offset) & 0xFF];

  if (c.slide_mode != 0) {
    period = slide(c, context.state.clock.tick_phase, p);
    return true;
  }
  const uint32_t bend = c.bend_macro & 15;
  if (lookups.macro_present[int(SccMacro::period_offset)][bend]) {
    uint8_t b =
        scc_read_one_byte_macro(song, int(SccMacro::period_offset), bend, c.bend_pos) & 0x7F;
    p = (b & 1) ? (p - (b >> 1)) & 0xFFFF : (p + (b >> 1)) & 0xFFFF;
  }
  period = p;
  return true;
}

}  // namespace convzbl
