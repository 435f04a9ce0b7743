#pragma once
// Everything the replay keeps about the five SCC channels between ticks.

#include <array>
#include <cstdint>

#include "replay/scc/scc_records.h"
#include "replay/scc/scc_song_lookups.h"
#include "song/song_model.h"

namespace convzbl {

struct SccState {
  SccChannel channel[kSccChannels];
  SccTickFlags flags[kSccChannels];
  SccSampleTick sample_tick[kSccChannels];
  SccSampleEvents sample_events[kSccChannels];
  SccRegisters registers;
  // Bit k set: register channel k's waveform was left as it was in this tick, so recording
  // it need not compare it with the last one.
  uint8_t wave_kept;

  uint8_t channel_wave[kSccChannels][kWaveBytes];  // each channel's own waveform
  uint8_t scratch_wave[kWaveBytes];                // copy of a source while an effect writes
  uint8_t wave_link[kSccChannels];                 // 0 own, 1..5 waveform of channel value - 1

  uint8_t sample_state[kSccChannels];
  uint8_t sample_recall[kSccChannels];
  // sample_state just before this tick's sample start, so that withdrawing the start stops
  // the sample that was playing before it.
  uint8_t sample_before_start[kSccChannels];
  uint32_t sample_pos[kSccChannels];
  uint32_t sample_rate[kSccChannels];
  uint8_t previous_note;  // valid only while one event is decoded

  // The replay's copy of the song's waveform bank: "store waveform 16" overwrites its last
  // entry for the rest of the run, and the song model itself stays as parsed.
  std::array<Waveform, kBankWaveforms> bank;
  SccSongLookups lookups;
};

}  // namespace convzbl
