#include "replay/replay_clock.h"

#include <array>

namespace convzbl {
namespace {

constexpr std::array<uint8_t, 16> kSpeedIncrement = {0,  200, 100, 67, 50, 40, 34, 29,
                                                     25, 23,  20,  19, 17, 16, 15, 14};

// Bits 0-5 of the phase byte over a 12-tick cycle; bits 6 and 7 come from the 5- and
// 6-tick counters.
constexpr std::array<uint8_t, 12> kTickPhase = {0x0F, 0x13, 0x2D, 0x07, 0x1B, 0x07,
                                                0x2D, 0x13, 0x0F, 0x07, 0x39, 0x07};

constexpr uint32_t kRowLength = 200;  // accumulator units per row

uint32_t row_increment(const ClockState& clock) {
  const uint32_t nibble =
      (clock.current_row & 1) ? clock.current_speed & 0x0F : (clock.current_speed >> 4) & 0x0F;
  return speed_increment(nibble);
}

// The single value byte of a control event.
void take_control_value(ReplayContext& context, uint8_t v) {
  if (v == 0) return;
  if (v < 16) {
    SnapshotTables& ticks = context.ticks;
    ticks.marker_flag_log.at(context.tick) = 1;
    ticks.marker_value_log.at(context.tick) = v;
    return;
  }
  ClockState& clock = context.state.clock;
  clock.current_speed = v;
  // Takes effect at once: this tick's timing advance already uses the new increment.
  clock.speed_increment = row_increment(clock);
}

}  // namespace

uint32_t speed_increment(uint32_t nibble) {
  return kSpeedIncrement[nibble & 0x0F];
}

void start_clock(const SongModel& song, ClockState& clock) {
  clock = ClockState{};
  clock.current_position = song.header.start_position;
  clock.current_pattern = song.positions[clock.current_position];
  enter_pattern(song, clock, clock.current_pattern);
  clock.current_speed = song.header.initial_speed == 0 ? 0x11 : song.header.initial_speed;
  clock.speed_increment = speed_increment(clock.current_speed >> 4);
}

void enter_pattern(const SongModel& song, ClockState& clock, uint32_t pattern) {
  for (uint32_t& offset : clock.read_offset) offset = 0;
  for (uint32_t& row : clock.idle_until_row) row = 0;
  clock.row_count = song.patterns[pattern].row_count;
}

void update_tick_phase(ClockState& clock) {
  if (++clock.phase_counter12 > 11) clock.phase_counter12 = 0;
  clock.tick_phase = kTickPhase[clock.phase_counter12];
  if (++clock.phase_counter5 > 4) {
    clock.phase_counter5 = 0;
    clock.tick_phase |= 0x40;
  }
  if (++clock.phase_counter6 > 5) {
    clock.phase_counter6 = 0;
    clock.tick_phase |= 0x80;
  }
}

void advance_timing(const SongModel& song, ClockState& clock) {
  clock.tick_accumulator += clock.speed_increment;
  if (clock.tick_accumulator < kRowLength) return;
  // The excess over a row is dropped, so every row of nibble n lasts exactly n ticks.
  clock.tick_accumulator = 0;
  clock.current_row += 1;
  // Compared after the increment, so a pattern of 0 rows never ends.
  if (clock.current_row == clock.row_count) {
    const SongHeader& header = song.header;
    if (clock.current_position == header.loop_end_position) {
      clock.current_position = header.restart_position;
      clock.loop_flag = 1;
    } else if (clock.current_position == header.stop_position) {
      clock.stop_flag = 1;
    } else if (clock.current_position + 1 >= song.positions.size()) {
      // Past the last position there is nothing to play: end as at the stop position.
      clock.stop_flag = 1;
    } else {
      clock.current_position += 1;
    }
    clock.current_pattern = song.positions[clock.current_position];
    enter_pattern(song, clock, clock.current_pattern);
    clock.current_row = 0;
  }
  clock.speed_increment = row_increment(clock);
}

uint32_t control_short_event(ReplayContext& context, int, uint32_t track, uint32_t offset) {
  take_control_value(context, context.song.track_byte(track, offset));
  return offset + 1;
}

uint32_t control_masked_event(ReplayContext& context, int, uint32_t track, uint32_t field_offset,
                              uint8_t) {
  take_control_value(context, context.song.track_byte(track, field_offset));
  return field_offset + 1;
}

}  // namespace convzbl
