/*
 * Computes 32-sample waveforms as signed 8-bit values kept in raw bytes. The triangle and the
 * harmonic sum pass through signed_sample, while the pulse stores its two levels, +112 and -112,
 * directly.
 */
#include "demos/waveform_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace convzbl::demos {

uint8_t signed_sample(double value) {
  const long rounded = std::clamp(std::lround(value), -128L, 127L);
  return static_cast<uint8_t>(static_cast<int8_t>(rounded));
}

WaveformBytes pulse_wave(int duty) {
  WaveformBytes wave{};
  for (int i = 0; i < 32; ++i) wave[i] = i < duty ? 0x70 : 0x90;
  return wave;
}

WaveformBytes triangle_wave() {
  WaveformBytes wave{};
  for (int i = 0; i < 32; ++i) {
    // Sample 15 is 105, sample 16 is 120 and sample 31 is -105, one step from the -120 that starts
    // the next cycle.
    wave[i] = signed_sample(i < 16 ? -120 + i * 15 : 120 - (i - 16) * 15);
  }
  return wave;
}

WaveformBytes harmonics(std::initializer_list<double> amplitudes, double peak) {
  double values[32] = {};
  double largest = 0;
  for (int i = 0; i < 32; ++i) {
    int harmonic = 1;
    for (double amplitude : amplitudes) {
      values[i] += amplitude * std::sin(harmonic++ * i * 2 * std::numbers::pi / 32);
    }
    // The absolute value lets a negative peak set the scale too.
    largest = std::max(largest, std::abs(values[i]));
  }
  WaveformBytes wave{};
  for (int i = 0; i < 32; ++i) wave[i] = signed_sample(values[i] * peak / largest);
  return wave;
}

}  // namespace convzbl::demos
