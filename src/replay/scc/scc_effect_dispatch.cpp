// Maps the effect commands onto the waveform effects and their parameter order.

#include "replay/scc/scc_effect_dispatch.h"

#include "replay/scc/wave_effects.h"

namespace convzbl {
namespace {

// Wave macro rows can deliver a first parameter up to 254; the amount, curve and setting
// of the single-source effects only have 16 values, so only their low nibble counts.
uint8_t nibble(uint8_t value) {
  return value & 15;
}

}  // namespace

void scc_run_wave_effect(SccState& scc, int ch, const SccEffectArgs& a) {
  WaveEffectTarget target{scc.bank, scc.channel_wave[ch], scc.scratch_wave};
  switch (a.kind) {
    case 0:
      wave_mix(target, a.v, a.p1, a.p2);
      break;
    case 1:
      wave_amplify(target, a.p2, nibble(a.p1));
      break;
    case 2:
      switch (a.sub) {
        case 0:
          wave_shape(target, a.p2, a.p1);
          break;
        case 1:
          wave_warp(target, a.p2, nibble(a.p1));
          break;
        case 2:
          wave_inverse_warp(target, a.p2, nibble(a.p1));
          break;
        case 3:
          wave_phase_modulation(target, a.p2, a.p1);
          break;
        default:
          // No transformation: the own waveform is loaded as it is.
          break;
      }
      break;
    case 3:
      wave_quantize(target, a.p2, nibble(a.p1));
      break;
    case 4:
      // The first source is the one shifted by the phase.
      wave_phase_mix(target, a.p2, a.p1, a.v, a.sub);
      break;
    case 5:
      wave_multiply(target, a.p2, nibble(a.p1));
      break;
    case 6:
      wave_feedback_mix(target, a.p2, a.p1, a.v, a.sub);
      break;
    default:
      break;
  }
}

}  // namespace convzbl
