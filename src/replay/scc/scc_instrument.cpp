// The per-tick instrument step of one SCC channel: wave macro, then pitch and volume into
// the channel's registers.

#include "replay/scc/scc_channel_steps.h"
#include "replay/scc/scc_pitch.h"
#include "replay/scc/scc_volume.h"
#include "replay/scc/scc_wave_macro.h"

namespace convzbl {

void scc_instrument_step(ReplayContext& context, int ch) {
  SccState& scc = context.state.scc;
  scc_wave_macro_step(context, ch);
  uint32_t period = 0;
  if (!scc_pitch(context, ch, period)) {
    // A silent channel keeps its period register; only the volume drops.
    scc.registers.volume[ch] = 0;
    return;
  }
  const uint32_t value = (period - 1) & 0xFFF;
  scc.registers.period[ch][0] = uint8_t(value & 0xFF);
  scc.registers.period[ch][1] = uint8_t(value >> 8);
  scc.registers.volume[ch] = scc_volume(context.song, scc.lookups, scc.channel[ch]);
}

}  // namespace convzbl
