// Decoding of SCC channel events read from the tracks: the short note event and the masked
// event with its fields.

#include <bit>

#include "replay/scc/scc_channel_actions.h"
#include "replay/scc/scc_channel_steps.h"
#include "replay/scc/scc_event_reader.h"
#include "replay/scc/scc_macros.h"

namespace convzbl {
namespace {

// The new-note test looks at the note byte before any field is read, so it locates the
// byte by counting the fields announced ahead of it.
bool announces_new_note(const ReplayContext& context, uint32_t track, uint32_t field_offset,
                        uint8_t mask) {
  // Bit 7 of the note byte is the legato bit, so a note that sets it is not new. With mask 0xD0
  // the command and first parameter come first, so the note byte is at field_offset + 2.
  if ((mask & field::kNote) == 0) return false;
  const uint32_t ahead = uint32_t(std::popcount(uint8_t(mask & 0xE0)));
  return (context.song.track_byte(track, field_offset + ahead) & 0x80) == 0;
}

// Bits 1-4 of the command pick the instrument: 0x06 gives i = 3 and stores 4, plus the restart and
// free-running bits. Any sample on the channel stops, since the wave macro now supplies the
// waveform.
void select_instrument(SccEventReader& ev, uint8_t command) {
  SccChannel& c = ev.channel();
  const uint32_t i = (command >> 1) & 15;
  const uint32_t free_running = ev.context.song.free_running[kSccWaveMacroType][i] ? 0x80 : 0;
  c.wave_macro = (i + 1) | 0x40 | free_running;
  c.instrument = (i + 1) | free_running;
  c.wave_pos = 0;
  ev.flags().wave_macro_started = 1;
  scc_stop_sample(ev.context.state.scc, ev.ch);
  // The wave macro loads the waveform; the sources only prepare its effects.
  if (ev.has(field::kParam1)) c.wave_a = ev.next();
  if (ev.has(field::kParam2)) {
    const uint8_t y = ev.next();
    // 0x80 keeps the current second source. Otherwise bit 7 is dropped after the subtraction: 0x85
    // gives 4, and 0 wraps to 127.
    if (y != 0x80) c.wave_b = uint8_t(y - 1) & 0x7F;
  }
}

void plain_event(SccEventReader& ev) {
  SccState& scc = ev.context.state.scc;
  SccChannel& c = ev.channel();
  // Comes before the parameters, so that a first parameter of 16 has the last word on wave_macro.
  if (ev.new_note) scc_retrigger_instrument(scc, ev.context.kit, ev.ch);
  if (ev.has(field::kParam1)) {
    const uint8_t p1 = ev.next();
    if (p1 == 16) {
      // Loads the first source but keeps the instrument for the next new note.
      c.wave_load = c.wave_a + 1;
      c.wave_macro = 0;
      scc_stop_sample(scc, ev.ch);
      if (ev.has(field::kParam2)) {
        const uint8_t y = ev.next();
        if (y != 0x80) c.wave_b = uint8_t(y - 1) & 0x7F;
      }
      // Both parameter bytes are consumed by now, so the reader stands at the note field.
      return;
    }
    c.wave_a = p1;
  }
  if (ev.has(field::kParam2)) scc_take_waveform_byte(scc, ev.ch, ev.next());
}

// Reads the remaining fields in descending mask-bit order, which is their order in the track; each
// next() moves the shared offset, so the blocks can't be swapped.
void fields_after_command(SccEventReader& ev) {
  SccState& scc = ev.context.state.scc;
  SccChannel& c = ev.channel();
  if (c.wave_load != 0) ev.flags().wave_loaded = 1;

  if (ev.has(field::kNote)) {
    const uint8_t n = ev.next();
    // Saved before the overwrite because a tone portamento in the slide byte starts from this
    // note.
    scc.previous_note = uint8_t(c.note);
    c.note = uint32_t(n & 0x7F) * 2;
    // Must be set before the slide byte is taken: a given note that is not new selects portamento
    // there.
    ev.note_given = true;
    ev.flags().note_set = 1;
  }
  if (ev.has(field::kNoteOffsetMacro)) {
    scc_select_macro(scc, ev.context.song, ev.ch, SccMacro::note_offset, ev.next() & 15);
  } else if (ev.new_note) {
    scc_restart_macro(scc, ev.ch, SccMacro::note_offset);
  }
  if (ev.has(field::kSlide)) {
    scc_take_slide_byte(ev, ev.next());
  } else if (ev.new_note) {
    c.slide_mode = 0;
    scc_restart_macro(scc, ev.ch, SccMacro::period_offset);
  } else if (ev.note_given) {
    // A legato note without a slide byte ends the slide but lets the period-offset macro run on.
    c.slide_mode = 0;
  }
  if (ev.has(field::kVolumeMacro)) {
    scc_select_macro(scc, ev.context.song, ev.ch, SccMacro::volume, ev.next() & 15);
  } else if (ev.new_note) {
    scc_restart_macro(scc, ev.ch, SccMacro::volume);
  }
  if (ev.has(field::kVolume)) {
    c.volume = ev.next() & 15;
    ev.flags().volume_set = 1;
  }
}

}  // namespace

uint32_t scc_short_event(ReplayContext& context, int ch, uint32_t track, uint32_t offset) {
  SccState& scc = context.state.scc;
  SccChannel& c = scc.channel[ch];
  scc.flags[ch].fx_command = 0;
  const uint8_t n = context.song.track_byte(track, offset);
  c.note = uint32_t(n & 0x7F) * 2;
  c.slide_mode = 0;
  // A zero byte silences the channel and restarts nothing; 0xA8 changes the note to 80 (40 x 2)
  // with the macros still running.
  if (n != 0 && (n & 0x80) == 0) {
    scc_retrigger_instrument(scc, context.kit, ch);
    scc_restart_macro(scc, ch, SccMacro::note_offset);
    scc_restart_macro(scc, ch, SccMacro::period_offset);
    scc_restart_macro(scc, ch, SccMacro::volume);
  }
  scc.flags[ch].note_set = 1;
  return offset + 1;
}

uint32_t scc_masked_event(ReplayContext& context, int ch, uint32_t track, uint32_t field_offset,
                          uint8_t field_mask) {
  SccEventReader ev{context, ch, track, field_offset, field_mask};
  // Settled before the command runs, because command handlers already retrigger the instrument on
  // a new note.
  ev.new_note = announces_new_note(context, track, field_offset, field_mask);
  ev.flags().fx_command = 0;

  if (!ev.has(field::kCommand)) {
    plain_event(ev);
  } else {
    const uint8_t command = ev.next();
    if ((command & 1) == 0) {
      select_instrument(ev, command);
    } else {
      scc_run_event_command(ev, command);
    }
  }
  fields_after_command(ev);
  // The offset is right only if the handlers consumed every byte the mask announced.
  return ev.offset;
}

}  // namespace convzbl
