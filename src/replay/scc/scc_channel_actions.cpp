// Instrument retrigger, sample stop and the waveform byte of the SCC events.

#include "replay/scc/scc_channel_actions.h"

namespace convzbl {

void scc_retrigger_instrument(SccState& scc, const SampleKit& kit, int ch) {
  SccChannel& c = scc.channel[ch];
  if (c.instrument != 0) {
    if ((c.instrument & 0x80) == 0) {
      c.wave_macro = c.instrument | 0x40;
      c.wave_pos = 0;
      scc.flags[ch].wave_macro_started = 1;
    }
    return;
  }
  const uint8_t recall = scc.sample_recall[ch];
  if (recall == 0) return;
  scc.sample_pos[ch] = kit.start[recall & 15];
  scc.sample_before_start[ch] = scc.sample_state[ch];
  scc.sample_state[ch] = recall;
  scc.sample_events[ch].started = 1;
}

void scc_stop_sample(SccState& scc, int ch) {
  SccSampleEvents& events = scc.sample_events[ch];
  if (events.started) {
    // The start never plays; a sample it replaced is still playing and is stopped below.
    events.started = 0;
    scc.sample_state[ch] = scc.sample_before_start[ch];
  }
  if (scc.sample_state[ch] != 0) events.stopped = 1;
  scc.sample_state[ch] = 0;
  scc.sample_recall[ch] = 0;
}

void scc_take_waveform_byte(SccState& scc, int ch, uint8_t byte) {
  if (byte & 0x80) return;
  SccChannel& c = scc.channel[ch];
  const uint8_t w = uint8_t(byte - 1);
  if (w == 16) {
    c.wave_load = c.wave_b + 1;
  } else {
    // Byte 0 gives w = 255: the load word is 256, whose low byte loads nothing.
    c.wave_b = w;
    c.wave_load = uint32_t(w) + 1;
  }
  c.wave_macro = 0;
  c.instrument = 0;
  scc_stop_sample(scc, ch);
}

}  // namespace convzbl
