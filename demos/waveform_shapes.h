#pragma once
// Waveforms the project's own songs are made of, computed rather than typed.

#include <initializer_list>

#include "demos/song_builder.h"

namespace convzbl::demos {

// The nearest signed sample, as a raw byte; values past -128..127 are clipped.
uint8_t signed_sample(double value);

// Samples 0x70 for the first `duty` of 32, 0x90 after them.
WaveformBytes pulse_wave(int duty);
// From -120 up to 120 in 16 steps of 15 and back down.
WaveformBytes triangle_wave();
// Harmonics 1, 2, 3 ... with the given amplitudes, scaled so the peak is `peak`.
WaveformBytes harmonics(std::initializer_list<double> amplitudes, double peak = 120);

}  // namespace convzbl::demos
