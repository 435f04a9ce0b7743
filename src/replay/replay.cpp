#include "replay/replay.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstring>
#include <optional>

#include "common/side_task.h"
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
// The groups of SCC channels played apart: one channel each. Every group also follows the
// clock and the tracks, which costs about as much as playing a channel, yet groups of one
// channel still end the side soonest.
constexpr std::array<int, 6> kSccGroupBounds = {0, 1, 2, 3, 4, kSccChannels};
constexpr int kSccGroups = int(kSccGroupBounds.size()) - 1;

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

// One tick of the sides the context plays. The two sides share nothing but the clock, which
// only the control track and the song's structure move, so each side can run on its own copy.
void run_step(ReplayContext& context) {
  ReplayState& state = context.state;
  const bool scc = context.plays_scc, psg = context.plays_psg;
  update_tick_phase(state.clock);
  if (scc) clear_scc_tick_records(state.scc);
  if (psg) clear_psg_tick_records(state.psg);

  if (scc) {
    for (int ch = context.scc_first; ch < context.scc_end; ++ch) {
      read_track(context, ch, ch, kSccDecoder);
    }
  }
  if (psg) {
    for (int ch = 0; ch < kToneChannels; ++ch) {
      read_track(context, kFirstToneColumn + ch, ch, kToneDecoder);
    }
    read_track(context, kNoiseColumn, 0, kNoiseDecoder);
    read_track(context, kAmColumn, 0, kAmDecoder);
  }
  read_track(context, kControlColumn, 0, kControlDecoder);

  if (scc) {
    for (int ch = context.scc_first; ch < context.scc_end; ++ch) scc_instrument_step(context, ch);
  }
  if (psg) {
    for (int ch = 0; ch < kToneChannels; ++ch) psg_tone_step(context, ch);
    noise_step(context, 0);
    am_step(context, 0);
  }

  if (scc) {
    scc_sample_stage(context);
    scc_map_registers(context);
  }
  if (psg) {
    for (int b = 0; b < kPsgBanks; ++b) psg_mixer_step(state.psg, b);
  }

  advance_timing(context.song, state.clock);
}

// Plays the sides the context names from the start of the song to its end or the limit;
// returns the number of ticks recorded.
uint32_t play(ReplayContext& context, uint32_t limit, TickObserver* observer) {
  SnapshotTables& ticks = context.ticks;
  ReplayState& state = context.state;
  start_clock(context.song, state.clock);
  reset_channels(context.song, state);
  const ClockState& clock = state.clock;
  uint32_t t = 0;
  while (clock.loop_flag == 0 && clock.stop_flag == 0 && t < limit) {
    context.tick = t;
    if (context.writes_clock_logs) {
      ticks.position_start_log.at(t) = clock.current_row == 0 && clock.tick_accumulator == 0;
      // Written here rather than cleared beforehand, so the pages of ticks the song never
      // reaches stay untouched; the control track overwrites them when it meets a marker.
      ticks.marker_flag_log.at(t) = 0;
      ticks.marker_value_log.at(t) = 0;
    }
    run_step(context);
    if (context.coupled != nullptr) {
      // Playing a group of SCC channels apart: stop as soon as either group couples them.
      if (state.scc.couples_channels) context.coupled->store(true, std::memory_order_relaxed);
      if (context.coupled->load(std::memory_order_relaxed)) return t;
    }
    if (context.plays_scc) {
      record_scc_tick(state.scc, t, context.scc_first, context.scc_end, ticks);
    }
    if (context.plays_psg) record_psg_tick(state.psg, t, ticks);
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

// The SCC side as groups of channels, each on a thread of its own. The channels of a song
// that never links a waveform to another channel's nor stores one into the bank share
// nothing but the clock; once a channel does either, every group stops, and the side must be
// played again whole: then there is no tick count.
std::optional<uint32_t> play_scc_groups(const SongModel& song, const SampleKit& kit,
                                        const RunSettings& settings, SnapshotTables& ticks,
                                        const ChannelDone& channel_done) {
  std::atomic<bool> coupled{false};
  std::array<ReplayState, kSccGroups> states{};
  std::array<uint32_t, kSccGroups> played{};
  const uint32_t limit = tick_limit(ticks);
  for_each_beside(kSccGroups, [&](int g) {
    ReplayContext group{song, kit, settings, ticks, states[std::size_t(g)]};
    group.plays_psg = false;
    group.writes_clock_logs = false;
    group.coupled = &coupled;
    group.scc_first = kSccGroupBounds[std::size_t(g)];
    group.scc_end = kSccGroupBounds[std::size_t(g) + 1];
    played[std::size_t(g)] = play(group, limit, nullptr);
    if (!channel_done || coupled.load(std::memory_order_relaxed)) return;
    for (int ch = group.scc_first; ch < group.scc_end; ++ch) {
      channel_done(ch, played[std::size_t(g)], ChannelRound::apart);
    }
  });
  if (coupled.load()) return std::nullopt;
  // Every group ends on the same tick: only the clock decides the end.
  assert(std::all_of(played.begin(), played.end(), [&](uint32_t n) { return n == played[0]; }));
  return played[0];
}

uint32_t replay_side(const SongModel& song, const SampleKit& kit, const RunSettings& settings,
                     SnapshotTables& ticks, ReplaySide side, const ChannelDone& channel_done) {
  if (side == ReplaySide::scc) {
    const std::optional<uint32_t> played =
        play_scc_groups(song, kit, settings, ticks, channel_done);
    if (played) return *played;
    ticks.restart_scc_waves();
  }
  ReplayState state{};
  ReplayContext context{song, kit, settings, ticks, state};
  context.plays_scc = side == ReplaySide::scc;
  context.plays_psg = side == ReplaySide::psg;
  context.writes_clock_logs = side == ReplaySide::clock;
  const uint32_t played = play(context, tick_limit(ticks), nullptr);
  if (side == ReplaySide::scc && channel_done) {
    for_each_beside(kSccChannels, [&](int ch) { channel_done(ch, played, ChannelRound::whole); });
  }
  return played;
}

void replay(const SongModel& song, const SampleKit& kit, const RunSettings& settings,
            SnapshotTables& ticks, TickObserver* observer) {
  ticks.tick_count = 0;
  if (observer != nullptr) {
    // An observer sees both sides of every tick at once.
    ReplayState state{};
    ReplayContext context{song, kit, settings, ticks, state};
    ticks.tick_count = play(context, tick_limit(ticks), observer);
    return;
  }
  uint32_t psg_ticks = 0;
  const auto play_psg = [&] {
    replay_side(song, kit, settings, ticks, ReplaySide::clock);
    psg_ticks = replay_side(song, kit, settings, ticks, ReplaySide::psg);
  };
  SideTask psg_task(play_psg);
  const uint32_t scc_ticks = replay_side(song, kit, settings, ticks, ReplaySide::scc);
  psg_task.join();
  // Both sides end on the same tick: only the clock decides the end.
  assert(scc_ticks == psg_ticks);
  ticks.tick_count = std::min(scc_ticks, psg_ticks);
}

}  // namespace convzbl
