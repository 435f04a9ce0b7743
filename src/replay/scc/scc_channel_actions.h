#pragma once
// Actions that several SCC events share: restarting the instrument for a new note, stopping
// a sample and taking a waveform byte.

#include <cstdint>

#include "replay/scc/scc_state.h"
#include "song/sample_kit.h"

namespace convzbl {

// A new note restarts the kept instrument (unless free-running) or, on a channel without
// one, the sample last started by command.
void scc_retrigger_instrument(SccState& scc, const SampleKit& kit, int ch);

// Stops the channel's sample and forgets it; a sample started in this same tick is
// withdrawn without a stopped event, but a sample that start replaced gets one.
void scc_stop_sample(SccState& scc, int ch);

// A waveform byte selects the channel's waveform by hand, which ends the instrument and the
// sample: 1..16 a bank waveform, 17 the current one again; bit 7 set leaves everything alone.
void scc_take_waveform_byte(SccState& scc, int ch, uint8_t byte);

}  // namespace convzbl
