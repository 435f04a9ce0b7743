/*
 * Track events load the noise and AM channels, and the per-tick steps then move their values by
 * macro rows. In both, base is the level that lasts and value is what this tick plays. Events also
 * raise flags in psg.aux and return the offset behind the bytes they read. noise_step writes its
 * register itself, while am_step only leaves a value, which psg_mixer_step copies into the
 * envelope period registers unless envelope_set is on.
 */
#include "replay/psg/psg_noise_am.h"

#include <algorithm>

#include "replay/note_tables.h"
#include "replay/psg/psg_macros.h"

namespace convzbl {
namespace {

constexpr uint8_t kMacroField = 0x80;
constexpr uint8_t kValueField = 0x40;
constexpr uint8_t kLowByteOrNoteField = 0x20;  // AM: low byte with bit 6, a note without

// Both channels code their macro word as entry + 1 with the free-running mark in bit 7.
// Returns true when the macro was (re)started, for the caller's flag.
bool select_or_stop(const SongModel& song, int type, NoiseChannel& c, uint8_t v) {
  // A byte of 16 or more stops the macro but leaves base and value, so the last period holds.
  if (v >= 16) {
    c.macro = 0;
    return false;
  }
  // Zero has to stay free for "no macro", hence the + 1: entry 3 is stored as 4, or as 0x84 when
  // free-running, and (0x84 - 1) & 0x0F gives 3 again in the steps.
  c.macro = (v + 1u) | free_running_mark(song, type, v);
  c.pos = 0;
  return true;
}

bool restart(NoiseChannel& c) {
  if (c.macro == 0 || (c.macro & 0x80)) return false;
  c.pos = 0;
  return true;
}

}  // namespace

uint32_t noise_short_event(ReplayContext& context, int bank, uint32_t track, uint32_t offset) {
  PsgState& psg = context.state.psg;
  if (select_or_stop(context.song, kNoiseMacro, psg.noise[bank],
                     context.song.track_byte(track, offset))) {
    psg.aux[bank].noise_macro_set = 1;
  }
  return offset + 1;
}

uint32_t noise_masked_event(ReplayContext& context, int bank, uint32_t track, uint32_t field_offset,
                            uint8_t m) {
  const SongModel& song = context.song;
  PsgState& psg = context.state.psg;
  NoiseChannel& c = psg.noise[bank];
  uint32_t o = field_offset;
  // Fields are read in mask order, so o moves only for bytes that are present. Without a macro
  // byte the event still rewinds the current macro.
  const bool started = (m & kMacroField)
                           ? select_or_stop(song, kNoiseMacro, c, song.track_byte(track, o++))
                           : restart(c);
  if (started) psg.aux[bank].noise_macro_set = 1;
  if (m & kValueField) {
    // The mask keeps base within 0..31, the range noise_step clamps to.
    c.base = c.value = song.track_byte(track, o++) & 0x1F;
    psg.aux[bank].noise_value_set = 1;
  }
  return o;
}

uint32_t am_short_event(ReplayContext& context, int bank, uint32_t track, uint32_t offset) {
  PsgState& psg = context.state.psg;
  if (select_or_stop(context.song, kAmMacro, psg.am[bank],
                     context.song.track_byte(track, offset))) {
    psg.aux[bank].am_macro_set = 1;
  }
  return offset + 1;
}

uint32_t am_masked_event(ReplayContext& context, int bank, uint32_t track, uint32_t field_offset,
                         uint8_t m) {
  const SongModel& song = context.song;
  PsgState& psg = context.state.psg;
  AmChannel& c = psg.am[bank];
  uint32_t o = field_offset;
  const bool started = (m & kMacroField)
                           ? select_or_stop(song, kAmMacro, c, song.track_byte(track, o++))
                           : restart(c);
  if (started) psg.aux[bank].am_macro_set = 1;
  if (m & kValueField) {
    const uint32_t high = song.track_byte(track, o++);
    // A lone high byte serves as both halves: 0x12 gives 0x1212.
    const uint32_t low = (m & kLowByteOrNoteField) ? song.track_byte(track, o++) : high;
    c.base = c.value = high * 256 + low;
    psg.aux[bank].am_value_set = 1;
  } else if (m & kLowByteOrNoteField) {
    // The note byte counts from table entry 1; notes past the table take its last entry.
    const uint32_t n =
        std::min<uint32_t>((song.track_byte(track, o++) & 0x7F) + 1u, kNoteIndices - 1);
    // Note byte 57 picks entry 58, A at 440 Hz, whose envelope period is 32.
    c.base = c.value = envelope_period_table()[n];
    psg.aux[bank].am_value_set = 1;
  }
  return o;
}

void noise_step(ReplayContext& context, int bank) {
  const SongModel& song = context.song;
  PsgState& psg = context.state.psg;
  NoiseChannel& c = psg.noise[bank];
  if (c.macro != 0) {
    const uint32_t e = (c.macro - 1) & 0x0F;
    if (song.macro_present(kNoiseMacro, int(e))) {
      // Row: bits 6-2 amount, bit 1 subtract, bit 0 this tick only; 0 changes nothing.
      const uint8_t d = read_one_byte_row(song, kNoiseMacro, e, c.pos);
      // A zero row keeps value as it stands, even one left by a "this tick only" row. Row 0x0E
      // subtracts 3 and keeps the result, so base 2 ends at 0.
      if (d != 0) {
        const int delta = (d >> 2) & 0x1F;
        const int x =
            (d & 2) ? std::max(int(c.base) - delta, 0) : std::min(int(c.base) + delta, 31);
        if ((d & 1) == 0) c.base = uint32_t(x);
        c.value = uint32_t(x);
      }
    }
  }
  psg.registers.bank[bank][6] = uint8_t(c.value);
}

void am_step(ReplayContext& context, int bank) {
  const SongModel& song = context.song;
  AmChannel& c = context.state.psg.am[bank];
  if (c.macro == 0) return;
  const uint32_t e = (c.macro - 1) & 0x0F;
  if (!song.macro_present(kAmMacro, int(e))) return;
  // Row: control byte (bit 1 subtract, bit 0 this tick only, 0 no change), 16-bit amount.
  const uint32_t row = three_byte_row(song, kAmMacro, e, c.pos);
  const uint8_t d = psg_macro_byte(song, kAmMacro, e, row);
  const uint32_t amount = psg_macro_byte(song, kAmMacro, e, row + 1) * 256u +
                          psg_macro_byte(song, kAmMacro, e, row + 2);
  // The position moves on before the zero test, so a row without change still takes up its tick.
  c.pos = row + 3;
  if (d == 0) return;
  // Sums wrap at 16 bits instead of clamping as the noise does: 0x0010 minus 0x0020 gives 0xFFF0.
  const uint32_t x = (d & 2) ? (c.base - amount) & 0xFFFF : (c.base + amount) & 0xFFFF;
  if ((d & 1) == 0) c.base = x;
  c.value = x;
}

}  // namespace convzbl
