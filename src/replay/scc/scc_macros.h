#pragma once
// Reading, selecting and restarting the macros of an SCC channel: the wave macro (type 0),
// note offsets (type 1), period offsets (type 2) and volume (type 3).

#include <cstdint>

#include "replay/scc/scc_state.h"
#include "song/song_model.h"

namespace convzbl {

enum class SccMacro { note_offset = 1, period_offset = 2, volume = 3 };

constexpr int kSccWaveMacroType = 0;

// Row byte of a macro. Positions are kept modulo the macro size, so a jump whose target
// lies beyond the macro (possible only with malformed data) wraps to its start instead of
// reading the next macro's bytes.
inline uint8_t scc_macro_byte(const SongModel& song, int type, uint32_t entry, uint32_t pos) {
  return song.macros[type][entry & 15][pos & (kMacroBytes - 1)];
}

// Reads the next row of a one-byte macro at position pos and advances pos. A jump byte
// sends the reader back and the row it lands on is used at once, even another jump byte.
uint8_t scc_read_one_byte_macro(const SongModel& song, int type, uint32_t entry, uint32_t& pos);

// Selection by an event field: always restarts, also a free-running macro.
void scc_select_macro(SccState& scc, const SongModel& song, int ch, SccMacro macro,
                      uint32_t number);

// Restart by a new note: a free-running macro keeps running.
void scc_restart_macro(SccState& scc, int ch, SccMacro macro);

}  // namespace convzbl
