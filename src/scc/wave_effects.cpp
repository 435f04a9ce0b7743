/*
 * Calling one of these wave effects changes nothing: each takes its target by reference with two
 * to four byte arguments and returns without reading or writing them, so the wave stays as the
 * caller left it.
 */
#include "scc/wave_effects.h"

namespace convzbl {

void wave_mix(WaveEffectTarget&, uint8_t, uint8_t, uint8_t) {}
void wave_amplify(WaveEffectTarget&, uint8_t, uint8_t) {}
void wave_shape(WaveEffectTarget&, uint8_t, uint8_t) {}
void wave_warp(WaveEffectTarget&, uint8_t, uint8_t) {}
void wave_inverse_warp(WaveEffectTarget&, uint8_t, uint8_t) {}
void wave_phase_modulation(WaveEffectTarget&, uint8_t, uint8_t) {}
void wave_quantize(WaveEffectTarget&, uint8_t, uint8_t) {}
void wave_phase_mix(WaveEffectTarget&, uint8_t, uint8_t, uint8_t, uint8_t) {}
void wave_multiply(WaveEffectTarget&, uint8_t, uint8_t) {}
void wave_feedback_mix(WaveEffectTarget&, uint8_t, uint8_t, uint8_t, uint8_t) {}

}  // namespace convzbl
