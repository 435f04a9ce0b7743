#pragma once
// The noise channel (noise period, register 6) and the AM channel (hardware envelope
// period) of bank 0: their track events and their macro steps.

#include <cstdint>

#include "replay/replay_state.h"

namespace convzbl {

uint32_t noise_short_event(ReplayContext& context, int bank, uint32_t track, uint32_t offset);
uint32_t noise_masked_event(ReplayContext& context, int bank, uint32_t track, uint32_t field_offset,
                            uint8_t field_mask);
uint32_t am_short_event(ReplayContext& context, int bank, uint32_t track, uint32_t offset);
uint32_t am_masked_event(ReplayContext& context, int bank, uint32_t track, uint32_t field_offset,
                         uint8_t field_mask);

void noise_step(ReplayContext& context, int bank);
void am_step(ReplayContext& context, int bank);

}  // namespace convzbl
