#pragma once
// The replay clock: the tick phase byte that paces slides and macros, the tick accumulator
// that turns the speed into rows, and the walk from row to row and position to position.

#include <cstdint>

#include "replay/replay_state.h"
#include "song/song_model.h"

namespace convzbl {

// Ticks a row of speed nibble n lasts is 200 / increment(n), rounded up; nibble 0 never ends.
uint32_t speed_increment(uint32_t nibble);

// Puts the clock at the start of the song: start position, initial speed, row 0.
void start_clock(const SongModel& song, ClockState& clock);

void enter_pattern(const SongModel& song, ClockState& clock, uint32_t pattern);

// First action of a tick: the rate bits of this tick.
void update_tick_phase(ClockState& clock);

// Last action of a tick: moves the accumulator, and with it rows and positions; sets the
// loop or stop flag when the song is over.
void advance_timing(const SongModel& song, ClockState& clock);

// Decoders of the control track (speed changes and markers).
uint32_t control_short_event(ReplayContext& context, int ch, uint32_t track, uint32_t offset);
uint32_t control_masked_event(ReplayContext& context, int ch, uint32_t track, uint32_t field_offset,
                              uint8_t field_mask);

}  // namespace convzbl
