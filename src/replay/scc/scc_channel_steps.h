#pragma once
// The SCC side of one replay tick, called by the replay step in this order: the track
// readers' payload decoders (through the common framing), the instrument steps, the sample
// stage and the register mapping. Reset and per-tick clearing of the records belong to the
// replay clock.

#include <cstdint>

#include "replay/replay_state.h"

namespace convzbl {

// Short event of SCC channel ch: the note byte is at offset of the track. Returns the offset
// behind the bytes consumed.
uint32_t scc_short_event(ReplayContext& context, int ch, uint32_t track, uint32_t offset);

// Masked or delayed event: field bytes start at field_offset. Returns the offset behind the
// last byte consumed.
uint32_t scc_masked_event(ReplayContext& context, int ch, uint32_t track, uint32_t field_offset,
                          uint8_t field_mask);

// Wave macro, pitch and volume of channel ch.
void scc_instrument_step(ReplayContext& context, int ch);

// Sample classification, frame, silence and rate steps of all five channels.
void scc_sample_stage(ReplayContext& context);

// Copies each register channel's waveform (following wave links) into the register image.
void scc_map_registers(ReplayContext& context);

}  // namespace convzbl
