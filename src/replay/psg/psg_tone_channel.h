#pragma once
// The three driven PSG tone channels (A, B, C of bank 0): their track events and their
// instrument step. Channels 3-5 of the second bank keep their reset state.

#include <cstdint>

#include "replay/replay_state.h"

namespace convzbl {

// Short event of tone channel ch: a note byte, 0 silences the channel.
uint32_t psg_short_event(ReplayContext& context, int ch, uint32_t track, uint32_t offset);

// Masked or delayed event: instrument or mixer mode, envelope control, shape command, note,
// note-offset macro, slide byte, volume macro, volume.
uint32_t psg_masked_event(ReplayContext& context, int ch, uint32_t track, uint32_t field_offset,
                          uint8_t field_mask);

// Instrument macro, pitch, registers and volume of tone channel ch, once per tick.
void psg_tone_step(ReplayContext& context, int ch);

// A note index as the period tables take it: indices above the table fold an octave down,
// and indices pushed below the bottom (0, and 121-127 from wrapping offsets) an octave up.
uint32_t psg_note_index(uint32_t n);

}  // namespace convzbl
