// Copies the waveform that each SCC register channel plays in this tick into the register
// image. A wave link lets a register channel play another channel's waveform; its period
// and volume stay its own.

#include <algorithm>

#include "replay/scc/scc_channel_steps.h"

namespace convzbl {

void scc_map_registers(ReplayContext& context) {
  SccState& scc = context.state.scc;
  uint8_t kept = 0;
  for (int k = 0; k < kSccChannels; ++k) {
    const int src = scc.wave_link[k] != 0 ? scc.wave_link[k] - 1 : k;
    const uint8_t w = uint8_t(scc.channel[src].wave_load);
    if (w == 0) {
      kept |= uint8_t(1u << k);
      continue;
    }
    uint8_t* dest = scc.registers.wave[k];
    if (w - 1 < kBankWaveforms) {
      std::copy(scc.bank[w - 1].begin(), scc.bank[w - 1].end(), dest);
    } else {
      std::copy(scc.channel_wave[src], scc.channel_wave[src] + kWaveBytes, dest);
    }
  }
  scc.wave_kept = kept;
}

}  // namespace convzbl
