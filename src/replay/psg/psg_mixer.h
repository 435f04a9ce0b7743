#pragma once
// Completes a bank's PSG register image after the tone channels ran: the mixer register,
// the envelope shape and, unless a tone channel drove it, the envelope period.

#include "replay/replay_state.h"

namespace convzbl {

void psg_mixer_step(PsgState& psg, int bank);

}  // namespace convzbl
