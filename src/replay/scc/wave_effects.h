#pragma once
// The waveform effects that compute a channel's own waveform from one or two sources.
// A source number below 16 selects that bank waveform (0-based); 16 or more selects the
// channel's own waveform. In-place effects read the own waveform while writing it, index 0
// to 31 in order; copy effects read it from a copy taken first into the scratch buffer.

#include <array>
#include <cstdint>

#include "song/song_model.h"

namespace convzbl {

struct WaveEffectTarget {
  const std::array<Waveform, kBankWaveforms>& bank;
  uint8_t (&own)[kWaveBytes];      // destination, and the own-waveform source
  uint8_t (&scratch)[kWaveBytes];  // working copy for copy effects
};

void wave_mix(WaveEffectTarget& target, uint8_t mode, uint8_t source_a, uint8_t source_b);
void wave_amplify(WaveEffectTarget& target, uint8_t source, uint8_t amount);
void wave_shape(WaveEffectTarget& target, uint8_t source_a, uint8_t transfer_b);
void wave_warp(WaveEffectTarget& target, uint8_t source, uint8_t curve);
void wave_inverse_warp(WaveEffectTarget& target, uint8_t source, uint8_t curve);
void wave_phase_modulation(WaveEffectTarget& target, uint8_t modulator_a, uint8_t carrier_b);
void wave_quantize(WaveEffectTarget& target, uint8_t source, uint8_t setting);
void wave_phase_mix(WaveEffectTarget& target, uint8_t source_p, uint8_t source_q, uint8_t phase,
                    uint8_t flag);
void wave_multiply(WaveEffectTarget& target, uint8_t source, uint8_t setting);
void wave_feedback_mix(WaveEffectTarget& target, uint8_t source_p, uint8_t source_q, uint8_t phase,
                       uint8_t flag);

}  // namespace convzbl
