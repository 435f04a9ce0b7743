#pragma once
// Note indices and periods of the SCC channels.

#include <cstdint>

#include "replay/replay_state.h"

namespace convzbl {

// Brings a note index 0..127 into the period table: indices above the table drop an
// octave, index 0 rises one. Indices 121..127 are the notes -7..-1 (offsets add modulo 128
// semitones), so they rise one octave from there instead of leaving the table.
inline uint32_t scc_fold_note_index(uint32_t k) {
  if (k > 108 && k < 121) return k - 12;
  if (k >= 121) return k - 128 + 12;
  if (k == 0) return 12;
  return k;
}

// Period of the channel's note after note offset, slide and period offset; false when the
// channel has no note. Advances the macros and the slide of this tick.
bool scc_pitch(ReplayContext& context, int ch, uint32_t& period);

}  // namespace convzbl
