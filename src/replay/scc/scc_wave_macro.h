#pragma once
// The wave macro of an SCC channel: the instrument's rows that load waveforms, run
// waveform effects and change the channel's wave settings.

#include "replay/replay_state.h"

namespace convzbl {

// Most rows a run handles in one tick. Two instruments that switch to each other would
// otherwise never end the run; real macros stay far below this.
constexpr int kWaveMacroRowsPerTick = 1024;

void scc_wave_macro_step(ReplayContext& context, int ch);

}  // namespace convzbl
