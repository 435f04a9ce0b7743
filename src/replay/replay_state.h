#pragma once
// The live state of one replay: the clock, the SCC side and the PSG side, and the context
// that the per-channel steps receive.

#include <cstdint>

#include "replay/psg/psg_records.h"
#include "replay/scc/scc_state.h"
#include "replay/snapshot_tables.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"
#include "song/song_model.h"

namespace convzbl {

struct ClockState {
  uint8_t loop_flag;
  uint8_t stop_flag;
  uint32_t current_position;
  uint32_t current_pattern;
  uint32_t row_count;
  uint32_t current_row;
  uint32_t tick_accumulator;  // 0..199 between ticks; a row ends at 200
  uint32_t speed_increment;
  uint32_t current_speed;  // high nibble even rows, low nibble odd rows
  uint32_t read_offset[kPatternColumns];
  // Per column, a row before which the event at read_offset cannot be taken: the track and
  // its bytes stay as they are until the read offset moves or a pattern starts, which both
  // set it back to 0, so most ticks need not look at the track at all.
  uint32_t idle_until_row[kPatternColumns];
  uint8_t phase_counter12;
  uint8_t phase_counter5;
  uint8_t phase_counter6;
  uint8_t tick_phase;  // rate bits of the current tick
};

struct PsgState {
  PsgChannel channel[kPsgChannels];
  PsgTickFlags flags[kPsgChannels];
  NoiseChannel noise[kPsgBanks];
  AmChannel am[kPsgBanks];
  PsgAuxFlags aux[kPsgBanks];
  uint8_t envelope_set[kPsgBanks];  // tone channel + 1 that wrote the envelope period this tick
  uint8_t last_shape[kPsgBanks];
  uint8_t previous_note;  // valid only while one event is decoded
  PsgRegisters registers;
};

struct ReplayState {
  ClockState clock;
  SccState scc;
  PsgState psg;
};

// What a channel step may read and write while the replay runs. During the step of tick t,
// `tick` equals t and the logs of the side being played hold ticks 0..t-1.
struct ReplayContext {
  const SongModel& song;
  const SampleKit& kit;
  const RunSettings& settings;
  SnapshotTables& ticks;
  ReplayState& state;
  uint32_t tick = 0;
};

}  // namespace convzbl
