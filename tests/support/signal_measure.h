#pragma once
// Measures rendered audio for tests: pitch by rising zero crossings, loudness by RMS and peak.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace convzbl::testing {

// Rising zero crossings in [from, to), placed between samples by linear interpolation.
std::vector<double> rising_crossings(const std::vector<int16_t>& samples, size_t from, size_t to);

// Frequency in Hz at 44,100 samples a second over [from, to); 0 without two crossings.
double measured_frequency(const std::vector<int16_t>& samples, size_t from, size_t to);

double rms(const std::vector<int16_t>& samples, size_t from, size_t to);
int peak(const std::vector<int16_t>& samples, size_t from, size_t to);

// The samples of a 16-bit mono WAV with the 44-byte header.
std::vector<int16_t> wav_samples(const std::vector<uint8_t>& wav);

}  // namespace convzbl::testing
