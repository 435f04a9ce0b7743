/*
 * Measures how alike two recordings of the same music sound, without comparing them sample by
 * sample. Each track is read on its own tick clock, so different tempos and starting points do not
 * matter. aligned_first_tick finds the start in the second track whose loudness curve fits best,
 * and a caller can put it into that track before audio_agreement compares loudness and spectrum
 * window by window. Both rest on correlation, which ignores a constant difference in volume.
 */
#include "support/audio_agreement.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>

namespace convzbl::testing {

namespace {

constexpr int kFftSize = 4096;
constexpr double kRate = 44100;

// In-place radix-2 transform; the size must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the elements into bit-reversed order, with j counting in reversed bits: for n = 8, i = 1,
  // 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * std::numbers::pi / double(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t j = 0; j < len / 2; ++j) {
        const std::complex<double> u = a[i + j], v = a[i + j + len / 2] * w;
        a[i + j] = u + v;
        a[i + j + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

struct Window {
  double rms = 0;
  std::vector<double> bands;  // magnitude per quarter-tone band
};

Window measure(const AudioTrack& track, double start) {
  Window window;
  std::vector<std::complex<double>> a(kFftSize);
  double sum = 0;
  for (int i = 0; i < kFftSize; ++i) {
    const long at = long(start) + i;
    // Positions outside the track read as silence, so a window may hang over either end.
    const double x = at >= 0 && at < long(track.samples->size()) ? (*track.samples)[size_t(at)] : 0;
    sum += x * x;
    // The Hann window fades both ends to limit leakage between bins. The loudness above is taken
    // from the unfaded samples.
    a[size_t(i)] = x * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (kFftSize - 1)));
  }
  window.rms = std::sqrt(sum / kFftSize);
  fft(a);
  // 24 bands per octave from 55 Hz up, 167 in all. Bins are about 10.8 Hz apart, so bin 41 (441
  // Hz) falls in band 72, while some low bands get no bin in either track.
  const int bands = int(std::log2(7000.0 / 55.0) * 24);
  window.bands.assign(size_t(bands), 0.0);
  // Bin 0 is left out, as it has no logarithm.
  for (int bin = 1; bin < kFftSize / 2; ++bin) {
    const double hz = bin * kRate / kFftSize;
    const int band = int(std::floor(std::log2(hz / 55.0) * 24));
    if (band >= 0 && band < bands) window.bands[size_t(band)] += std::abs(a[size_t(bin)]);
  }
  const double loudest = *std::max_element(window.bands.begin(), window.bands.end());
  // 60 dB below the loudest band is as good as nothing: noise floors of two models differ.
  for (double& band : window.bands) band = std::log10(band + 1e-3 * loudest + 1e-9);
  return window;
}

double correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const size_t n = std::min(x.size(), y.size());
  if (n < 2) return 0;
  double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
  mx /= double(n);
  my /= double(n);
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < n; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  // A constant series (silence) correlates with nothing, itself included.
  return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

int strongest(const std::vector<double>& bands) {
  return int(std::max_element(bands.begin(), bands.end()) - bands.begin());
}

}  // namespace

double aligned_first_tick(const AudioTrack& expected, const AudioTrack& actual, double search,
                          int ticks) {
  // Loudness in windows of 10 ms, each track on its own tick clock, from running sums of the
  // squared samples so that every offset costs one pass over the windows.
  const auto running_energy = [](const std::vector<int16_t>& samples) {
    // sums[i] is the energy of the first i samples, so any stretch is one subtraction.
    std::vector<double> sums(samples.size() + 1, 0.0);
    for (size_t i = 0; i < samples.size(); ++i)
      sums[i + 1] = sums[i] + double(samples[i]) * samples[i];
    return sums;
  };
  const std::vector<double> e_sums = running_energy(*expected.samples);
  const std::vector<double> a_sums = running_energy(*actual.samples);
  const auto level = [](const std::vector<double>& sums, double from, double to) {
    const auto at = [&](double x) {
      return sums[size_t(std::clamp(x, 0.0, double(sums.size() - 1)))];
    };
    return std::sqrt(std::max(0.0, at(to) - at(from)) / std::max(1.0, to - from));
  };
  const double hop = kRate / 100;
  // Stretches the windows to the other tempo: ticks of 735 and 882 samples give 1.2, so 441
  // samples become 529.2.
  const double scale = actual.tick_samples / expected.tick_samples;
  const size_t count = size_t(ticks * expected.tick_samples / hop);
  std::vector<double> wanted, got(count);
  for (size_t i = 0; i < count; ++i) {
    const double from = expected.first_tick + double(i) * hop;
    wanted.push_back(level(e_sums, from, from + hop));
  }
  // -2 lies below any correlation, so lag 0 is taken first. Later lags must be strictly better, so
  // two silent tracks keep the given start.
  double best = actual.first_tick, best_correlation = -2;
  for (double lag = 0; lag <= search; lag += kRate / 1000) {
    for (size_t i = 0; i < count; ++i) {
      const double from = actual.first_tick + lag + double(i) * hop * scale;
      got[i] = level(a_sums, from, from + hop * scale);
    }
    const double c = correlation(wanted, got);
    if (c > best_correlation) best_correlation = c, best = actual.first_tick + lag;
  }
  return best;
}

AudioAgreement audio_agreement(const AudioTrack& expected, const AudioTrack& actual, int ticks,
                               int window_ticks) {
  AudioAgreement result;
  std::vector<Window> e_windows, a_windows;
  // window_ticks must be positive or the loop does not end. An incomplete last window is dropped:
  // 100 ticks in windows of 30 give three. Each measurement spans 4096 samples whatever the
  // window's length.
  for (int k = 0; k + window_ticks <= ticks; k += window_ticks) {
    e_windows.push_back(measure(expected, expected.first_tick + k * expected.tick_samples));
    a_windows.push_back(measure(actual, actual.first_tick + k * actual.tick_samples));
  }
  result.windows = int(e_windows.size());
  std::vector<double> e_rms, a_rms;
  double e_max = 0, a_max = 0;
  for (size_t i = 0; i < e_windows.size(); ++i) {
    e_rms.push_back(e_windows[i].rms);
    a_rms.push_back(a_windows[i].rms);
    e_max = std::max(e_max, e_windows[i].rms);
    a_max = std::max(a_max, a_windows[i].rms);
  }
  result.expected_loudest = e_max;
  result.actual_loudest = a_max;
  result.loudness_correlation = correlation(e_rms, a_rms);
  double spectrum_sum = 0;
  int agreed = 0;
  // Windows quiet in either track are skipped. With <= a wholly silent track skips them all, as 0
  // <= 0.
  for (size_t i = 0; i < e_windows.size(); ++i) {
    // Quieter than a twentieth of the loudest window: too little to compare a spectrum by.
    if (e_windows[i].rms <= e_max / 20 || a_windows[i].rms <= a_max / 20) continue;
    ++result.loud_windows;
    spectrum_sum += correlation(e_windows[i].bands, a_windows[i].bands);
    // One band off still counts, since a tone near a band's edge may fall on either side.
    if (std::abs(strongest(e_windows[i].bands) - strongest(a_windows[i].bands)) <= 1) ++agreed;
  }
  // Without loud windows there is nothing to divide by, and both results keep their initial
  // values.
  if (result.loud_windows > 0) {
    result.spectrum_correlation = spectrum_sum / result.loud_windows;
    result.strongest_band_agreed = double(agreed) / result.loud_windows;
  }
  return result;
}

}  // namespace convzbl::testing
