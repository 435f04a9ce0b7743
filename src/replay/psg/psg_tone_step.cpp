// The per-tick step of a PSG tone channel: instrument macro, pitch, the tone and envelope
// period registers, and the volume.

#include "replay/note_tables.h"
#include "replay/psg/psg_macros.h"
#include "replay/psg/psg_tone_channel.h"

namespace convzbl {
namespace {

constexpr uint32_t kEnvelopeNotes = 0x80;  // env_control: notes pick envelope periods
constexpr uint32_t kNoDerivedPeriod = 0x08;
constexpr uint32_t kToneOn = 1;
constexpr uint32_t kEnvelopeOn = 4;
constexpr uint8_t kEnvelopeLevel = 16;  // volume register value that hands over to the envelope

void run_instrument_macro(const SongModel& song, PsgChannel& c) {
  if (c.ins_macro == 0) return;
  const uint32_t e = (c.ins_macro - 1) & 0x0F;
  if (!song.macro_present(kPsgInstrumentMacro, int(e))) return;
  const uint32_t row = three_byte_row(song, kPsgInstrumentMacro, e, c.ins_pos);
  c.ins_pos = row + 3;
  const uint8_t b0 = psg_macro_byte(song, kPsgInstrumentMacro, e, row);
  const uint8_t b1 = psg_macro_byte(song, kPsgInstrumentMacro, e, row + 1);
  const uint8_t b2 = psg_macro_byte(song, kPsgInstrumentMacro, e, row + 2);
  if (b0 != 0) c.mixer_mode = b0 - 1u;
  if (b1 != 0) c.env_control = b1 - 1u;
  if (b2 != 0) c.shape_cmd = b2;
}

// Moves the slide on one tick. Returns false when a portamento reached its note in this
// tick: the tick then plays the plain period.
bool advance_slide(PsgChannel& c, uint8_t tick_phase) {
  if ((tick_phase & c.slide_speed) == 0) return true;
  switch (c.slide_mode & 3) {
    case 0:
      c.slide_offset = (c.slide_offset + c.slide_step) & 0xFFFF;
      return true;
    case 2:
      c.slide_offset = (c.slide_offset - c.slide_step) & 0xFFFF;
      return true;
    case 1: {
      // Rising from a negative offset: over once it is no longer negative.
      const uint32_t t = (c.slide_offset + c.slide_step) & 0xFFFF;
      if ((t & 0x8000) == 0) break;
      c.slide_offset = t;
      return true;
    }
    default: {
      // Falling from a positive offset: over once it would turn negative.
      const uint32_t t = (c.slide_offset - c.slide_step) & 0xFFFF;
      if (t & 0x8000) break;
      c.slide_offset = t;
      return true;
    }
  }
  c.slide_mode = 0;
  return false;
}

// The period of this tick, or false when the channel has no note.
bool pitch(const SongModel& song, PsgChannel& c, uint8_t tick_phase, uint32_t& period) {
  if (c.note == 0) return false;
  uint32_t offset = 0;
  const uint32_t arp = c.arp_macro & 0x0F;
  if (song.macro_present(kPsgNoteOffsetMacro, int(arp))) {
    offset = (read_one_byte_row(song, kPsgNoteOffsetMacro, arp, c.arp_pos) * 2u) & 0xFF;
  }
  const uint32_t n = psg_note_index(((c.note + offset) & 0xFF) >> 1);
  period = (c.env_control & kEnvelopeNotes) ? envelope_period_table()[n] : period_table()[n];

  // The period-offset macro rests while a slide runs, also on the tick a portamento ends.
  if (c.slide_mode != 0) {
    if (advance_slide(c, tick_phase)) period = (period + c.slide_offset) & 0xFFFF;
    return true;
  }
  const uint32_t bend = c.bend_macro & 0x0F;
  if (song.macro_present(kPsgPeriodOffsetMacro, int(bend))) {
    const uint8_t v = read_one_byte_row(song, kPsgPeriodOffsetMacro, bend, c.bend_pos) & 0x7F;
    period = (v & 1) ? (period - (v >> 1)) & 0xFFFF : (period + (v >> 1)) & 0xFFFF;
  }
  return true;
}

// Ratio r between the tone period and the envelope period derived from it. Ratios 0-5
// divide by 64..2; the rounding added first is the routine's own, not a plain half.
uint32_t envelope_from_tone(uint32_t period, uint32_t r) {
  constexpr uint32_t kRounding[6] = {31, 15, 7, 3, 2, 1};
  if (r == 6) return period;
  if (r == 7) return period * 2;
  return (period + kRounding[r]) >> (6 - r);
}

uint32_t tone_from_envelope(uint32_t period, uint32_t r) {
  if (r == 6) return period;
  if (r == 7) return period >> 1;
  return period << (6 - r);
}

void write_tone(uint8_t* regs, int a, uint32_t tnfreq) {
  regs[2 * a] = uint8_t(tnfreq & 0xFF);
  regs[2 * a + 1] = uint8_t((tnfreq >> 8) & 0x0F);
}

void write_envelope(PsgState& psg, uint8_t* regs, int a, uint32_t amfreq) {
  regs[11] = uint8_t(amfreq & 0xFF);
  regs[12] = uint8_t((amfreq >> 8) & 0xFF);
  psg.envelope_set[0] = uint8_t(a + 1);
}

void write_periods(PsgState& psg, const PsgChannel& c, int a, uint32_t period) {
  uint8_t* regs = psg.registers.bank[0];
  const uint32_t r = c.env_control & 7;
  if ((c.env_control & kEnvelopeNotes) == 0) {
    if ((c.mixer_mode & kEnvelopeOn) == 0 || (c.env_control & kNoDerivedPeriod)) {
      write_tone(regs, a, period);
      return;
    }
    // Modes 4 and 6 have the tone off.
    if (c.mixer_mode != 4 && c.mixer_mode != 6) write_tone(regs, a, period);
    write_envelope(psg, regs, a, envelope_from_tone(period, r));
    return;
  }
  if ((c.mixer_mode & kToneOn) == 0) {
    write_envelope(psg, regs, a, period);
  } else if ((c.env_control & kNoDerivedPeriod) == 0) {
    write_tone(regs, a, tone_from_envelope(period, r));
    write_envelope(psg, regs, a, period);
  } else {
    write_tone(regs, a, period * 8);
  }
}

uint8_t volume_level(const SongModel& song, PsgChannel& c) {
  const uint32_t e = c.vol_macro & 0x0F;
  if (!song.macro_present(kPsgVolumeMacro, int(e))) return 0;
  const uint8_t v = read_one_byte_row(song, kPsgVolumeMacro, e, c.vol_pos);
  if ((v & 1) && c.vol_fade < 15) c.vol_fade += 1;
  const int level = int((v >> 1) & 0x0F) - int(c.vol_fade);
  return scaled_volume(level < 0 ? 0 : level, int(c.volume & 0x0F));
}

}  // namespace

uint32_t psg_note_index(uint32_t n) {
  if (n >= 121) return n - 128 + 12;
  if (n >= kNoteIndices) return n - 12;
  if (n == 0) return 12;
  return n;
}

void psg_tone_step(ReplayContext& context, int a) {
  const SongModel& song = context.song;
  PsgState& psg = context.state.psg;
  PsgChannel& c = psg.channel[a];
  run_instrument_macro(song, c);
  uint32_t period = 0;
  uint8_t level = 0;
  if (pitch(song, c, context.state.clock.tick_phase, period)) {
    write_periods(psg, c, a, period);
    level = volume_level(song, c);
  }
  if (c.mixer_mode & kEnvelopeOn) level = kEnvelopeLevel;
  psg.registers.bank[0][8 + a] = level;
}

}  // namespace convzbl
