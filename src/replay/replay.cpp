#include "replay/replay.h"

#include <algorithm>
#include <cstring>

#include "replay/psg/psg_mixer.h"
#include "replay/psg/psg_noise_am.h"
#include "replay/psg/psg_tone_channel.h"
#include "replay/replay_clock.h"
#include "replay/scc/scc_channel_steps.h"
#include "replay/tick_recording.h"
#include "replay/track_framing.h"

namespace convzbl {
namespace {

constexpr int kFirstToneColumn = 5;
constexpr int kNoiseColumn = 8;
constexpr int kAmColumn = 9;

// The SCC readers never take a reserved-form event; the other readers take it like a
// delayed event, which is what the machine's routine does with such bytes.
constexpr TrackDecoder kSccDecoder{&scc_short_event, &scc_masked_event,
                                   ReservedFormReading::kNeverTaken, false};
constexpr TrackDecoder kToneDecoder{&psg_short_event, &psg_masked_event,
                                    ReservedFormReading::kAsDelayed, false};
constexpr TrackDecoder kNoiseDecoder{&noise_short_event, &noise_masked_event,
                                     ReservedFormReading::kAsDelayed, false};
constexpr TrackDecoder kAmDecoder{&am_short_event, &am_masked_event,
                                  ReservedFormReading::kAsDelayed, false};
constexpr TrackDecoder kControlDecoder{&control_short_event, &control_masked_event,
                                       ReservedFormReading::kAsDelayed, true};

void reset_channels(const SongModel& song, ReplayState& state) {
  state.scc = SccState{};
  for (SccChannel& c : state.scc.channel) c.wave_speed = 1;
  state.scc.registers.enable = 0x1F;
  state.scc.bank = song.waveforms;
  make_scc_song_lookups(song, state.scc.lookups);
  state.psg = PsgState{};
}

// Records that live for one tick only.
void clear_scc_tick_records(SccState& scc) {
  std::memset(scc.flags, 0, sizeof(scc.flags));
  std::memset(scc.sample_events, 0, sizeof(scc.sample_events));
  for (int n = 0; n < kSccChannels; ++n) {
    scc.channel[n].wave_load = 0;
    scc.sample_tick[n].state = 0;
  }
}

void clear_psg_tick_records(PsgState& psg) {
  for (int p = 0; p < kPsgChannels; ++p) {
    psg.channel[p].shape_cmd = 0;
    psg.flags[p] = PsgTickFlags{};
  }
  for (int b = 0; b < kPsgBanks; ++b) {
    psg.aux[b] = PsgAuxFlags{};
    psg.envelope_set[b] = 0;
  }
}

// One tick of every channel.
void run_step(ReplayContext& context) {
  ReplayState& state = context.state;
  update_tick_phase(state.clock);
  clear_scc_tick_records(state.scc);
  clear_psg_tick_records(state.psg);

  for (int ch = 0; ch < kSccChannels; ++ch) read_track(context, ch, ch, kSccDecoder);
  for (int ch = 0; ch < kToneChannels; ++ch) {
    read_track(context, kFirstToneColumn + ch, ch, kToneDecoder);
  }
  read_track(context, kNoiseColumn, 0, kNoiseDecoder);
  read_track(context, kAmColumn, 0, kAmDecoder);
  read_track(context, kControlColumn, 0, kControlDecoder);

  for (int ch = 0; ch < kSccChannels; ++ch) scc_instrument_step(context, ch);
  for (int ch = 0; ch < kToneChannels; ++ch) psg_tone_step(context, ch);
  noise_step(context, 0);
  am_step(context, 0);

  scc_sample_stage(context);
  scc_map_registers(context);
  for (int b = 0; b < kPsgBanks; ++b) psg_mixer_step(state.psg, b);

  advance_timing(context.song, state.clock);
}

// Plays from the start of the song to its end or the limit; returns the number of ticks
// recorded.
uint32_t play(ReplayContext& context, uint32_t limit, TickObserver* observer) {
  SnapshotTables& ticks = context.ticks;
  ReplayState& state = context.state;
  start_clock(context.song, state.clock);
  reset_channels(context.song, state);
  const ClockState& clock = state.clock;
  uint32_t t = 0;
  while (clock.loop_flag == 0 && clock.stop_flag == 0 && t < limit) {
    context.tick = t;
    ticks.position_start_log.at(t) = clock.current_row == 0 && clock.tick_accumulator == 0;
    // Written here rather than cleared beforehand, so the pages of ticks the song never
    // reaches stay untouched; the control track overwrites them when it meets a marker.
    ticks.marker_flag_log.at(t) = 0;
    ticks.marker_value_log.at(t) = 0;
    run_step(context);
    record_scc_tick(state.scc, t, ticks);
    record_psg_tick(state.psg, t, ticks);
    ++t;
    if (observer != nullptr) {
      ticks.tick_count = t;
      observer->tick_recorded(state, t - 1);
    }
  }
  return t;
}

uint32_t tick_limit(const SnapshotTables& ticks) {
  return std::min(kTickLimit, ticks.capacity());
}

}  // namespace

void replay(const SongModel& song, const SampleKit& kit, const RunSettings& settings,
            SnapshotTables& ticks, TickObserver* observer) {
  ReplayState state{};
  ReplayContext context{song, kit, settings, ticks, state};
  ticks.tick_count = 0;
  ticks.tick_count = play(context, tick_limit(ticks), observer);
}

}  // namespace convzbl
