#pragma once
// Runs one waveform effect command (kinds 0..6) on a channel's own waveform, for an event
// or a wave macro row. The caller decides whether the result is loaded.

#include <cstdint>

#include "replay/scc/scc_state.h"

namespace convzbl {

struct SccEffectArgs {
  uint8_t kind;  // 0..6
  uint8_t sub;   // transform of kind 2, flag of kinds 4 and 6
  uint8_t p1;    // first source, or the amount/curve/setting of single-source effects
  uint8_t p2;    // second or only source
  uint8_t v;     // mix mode of kind 0, phase of kinds 4 and 6
};

void scc_run_wave_effect(SccState& scc, int ch, const SccEffectArgs& args);

}  // namespace convzbl
