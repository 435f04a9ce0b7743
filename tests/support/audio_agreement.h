#pragma once
// How far two renderings of the same ticks agree in loudness and pitch over time, for
// rendering made by different chip models (so not sample by sample): both are cut into
// windows of a few ticks, each rendering on its own tick clock, and per window compared by
//   - loudness: the RMS of each window, correlated over the whole piece; a missing channel,
//     a wrong volume curve or a tempo that drifts makes the two envelopes part;
//   - pitch: the spectrum in quarter-tone bands from 55 Hz to 7 kHz, in decibels (so a quiet
//     voice's partials count beside a loud one's), correlated per window: a wrong note, a
//     missing voice or a wrong waveform changes which bands hold energy; and its strongest
//     band, compared.
// Correlations ignore overall level, which differs between two mixers.

#include <cstdint>
#include <vector>

namespace convzbl::testing {

struct AudioTrack {
  const std::vector<int16_t>* samples;  // 44,100 a second
  double first_tick = 0;                // sample where tick 0 begins
  double tick_samples = 0;              // samples a tick
};

struct AudioAgreement {
  int windows = 0;              // compared
  double expected_loudest = 0;  // the RMS of the loudest window of each
  double actual_loudest = 0;
  int loud_windows = 0;              // of them, with sound in both
  double loudness_correlation = 0;   // -1..1 over all windows
  double spectrum_correlation = 0;   // mean over the loud windows
  double strongest_band_agreed = 0;  // share of loud windows, within a quarter tone
};

// Where in `actual` the audio of `expected` (from its first_tick on) starts: the offset from
// actual.first_tick, in steps of 1 ms up to `search` samples later, at which their loudness
// over the first `ticks` ticks correlates best. For a recording whose clock started before
// its register log's.
double aligned_first_tick(const AudioTrack& expected, const AudioTrack& actual, double search,
                          int ticks);

// Compares `ticks` ticks from tick 0 on, in windows of `window_ticks` ticks.
AudioAgreement audio_agreement(const AudioTrack& expected, const AudioTrack& actual, int ticks,
                               int window_ticks);

}  // namespace convzbl::testing
