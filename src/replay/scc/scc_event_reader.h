#pragma once
// What one SCC masked or delayed event carries while it is decoded: where its field bytes
// are, which fields the mask announces, and the handler's local flags.

#include <cstdint>

#include "replay/replay_state.h"

namespace convzbl {

namespace field {
constexpr uint8_t kCommand = 0x80;
constexpr uint8_t kParam1 = 0x40;
constexpr uint8_t kParam2 = 0x20;
constexpr uint8_t kNote = 0x10;
constexpr uint8_t kNoteOffsetMacro = 0x08;
constexpr uint8_t kSlide = 0x04;
constexpr uint8_t kVolumeMacro = 0x02;
constexpr uint8_t kVolume = 0x01;
}  // namespace field

struct SccEventReader {
  ReplayContext& context;
  int ch;
  uint32_t track;
  uint32_t offset;  // next field byte
  uint8_t mask;
  bool new_note = false;    // a note byte without the legato bit
  bool note_given = false;  // the note byte has been taken
  bool suppress = false;    // a source parameter asked not to load the effect's result

  bool has(uint8_t field_bit) const { return (mask & field_bit) != 0; }
  uint8_t next() { return context.song.track_byte(track, offset++); }
  SccChannel& channel() { return context.state.scc.channel[ch]; }
  SccTickFlags& flags() { return context.state.scc.flags[ch]; }
};

// Command bytes with bit 0 set: waveform effects (kinds 0..6) and control commands (kind 7).
void scc_run_event_command(SccEventReader& ev, uint8_t command);

// The slide byte: slide, tone portamento or period-offset macro selection.
void scc_take_slide_byte(SccEventReader& ev, uint8_t s);

}  // namespace convzbl
