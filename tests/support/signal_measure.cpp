/*
 * Measures pitch and loudness of 16-bit samples over a half-open range whose end is clamped to the
 * data. measured_frequency builds on rising_crossings; wav_samples supplies samples from a WAV
 * image.
 */
#include "support/signal_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace convzbl::testing {

std::vector<double> rising_crossings(const std::vector<int16_t>& s, size_t from, size_t to) {
  std::vector<double> times;
  to = std::min(to, s.size());
  for (size_t i = from + 1; i < to; ++i) {
    // Zero counts as already risen, so a sample of exactly 0 is not counted twice.
    if (s[i - 1] < 0 && s[i] >= 0) {
      // From -100 to 300 the crossing lies 100 / 400 = 0.25 of a sample after i - 1.
      times.push_back(static_cast<double>(i - 1) + double(-s[i - 1]) / (s[i] - s[i - 1]));
    }
  }
  return times;
}

double measured_frequency(const std::vector<int16_t>& samples, size_t from, size_t to) {
  const auto times = rising_crossings(samples, from, to);
  if (times.size() < 2) return 0;
  // Crossings enclose one period fewer than their count: three spread over 200 samples give 2 *
  // 44100 / 200 = 441 Hz.
  return static_cast<double>(times.size() - 1) * 44100.0 / (times.back() - times.front());
}

double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  to = std::min(to, s.size());
  if (to <= from) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

int peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  int most = 0;
  to = std::min(to, s.size());
  // Widened to int first, so -32768 yields 32768.
  for (size_t i = from; i < to; ++i) most = std::max(most, std::abs(int{s[i]}));
  return most;
}

std::vector<int16_t> wav_samples(const std::vector<uint8_t>& wav) {
  std::vector<int16_t> samples;
  // An odd byte at the end is dropped.
  for (size_t at = 44; at + 1 < wav.size(); at += 2) {
    samples.push_back(static_cast<int16_t>(wav[at] | wav[at + 1] << 8));
  }
  return samples;
}

}  // namespace convzbl::testing
