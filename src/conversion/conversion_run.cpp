#include "conversion/conversion_run.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <latch>
#include <thread>

#include "common/side_task.h"
#include "compile/envelope_stream.h"
#include "compile/noise_stream.h"
#include "compile/part_dictionary.h"
#include "compile/position_split.h"
#include "compile/scc_stream.h"
#include "compile/tone_stream.h"
#include "compile/volume_reduction.h"
#include "compile/waves/wave_collection.h"
#include "conversion/table_warming.h"
#include "conversion/used_samples.h"
#include "output/song_module.h"
#include "output/trace_report.h"
#include "replay/replay.h"
#include "sfx/sfx_compiler.h"
#include "sfx/sfx_module.h"

namespace convzbl {

namespace {

// Stops at the first stage that fails; the remaining stages are not run.
template <typename... Stages>
Status in_order(Stages&&... stages) {
  Status status = Status::ok();
  ((status.is_ok() ? (void)(status = stages()) : (void)0), ...);
  return status;
}

// The first failure in the order the stages are listed in, where they ran apart.
Status first_failure(std::initializer_list<const Status*> statuses) {
  for (const Status* status : statuses) {
    if (!status->is_ok()) return *status;
  }
  return Status::ok();
}

// The stages fall into two sides that read and write disjoint tables once the positions are
// split: the SCC side (its replay, volumes, waveforms, samples, parts and wave lists) and the
// PSG side (its replay, volumes, tone, noise and envelope parts). The clock's own thread
// plays the clock alone, splits the positions and then maps pages ahead of their writers:
// for a long song the SCC tables' ahead of the replay, for a shorter one those the stages
// after the replay write. The PSG side plays and compiles on a thread of its own, its noise and
// envelope parts on another once the tone preparation is done. The SCC side plays its groups of
// channels on threads of their own (the caller's among them); as each channel is done its
// first waveform loads and (without -v) its wave-list ticks, segments and parts are made
// there. Without -v the wave lists are built as soon as every channel has its loads and
// ticks, beside the other channels' parts, since neither reads what the other writes; the
// SCC parts are joined on the caller's thread. Failures are reported as the stages in turn
// would meet them: the split's, the SCC side's, then the PSG side's.
Status run_song_mode(Conversion& c, const SamplesKnown& samples_known) {
  const RunSettings& settings = c.settings;
  SnapshotTables& ticks = c.ticks;
  c.waves.wave_table.fill(Waveform{});
  const bool reduce_psg = settings.volume_reduction && settings.psg_level != 0;
  const bool reduce_scc = settings.volume_reduction && settings.scc_level != 0;
  uint8_t restart_position = c.song.header.restart_position;
  const uint8_t start_position = settings.halve_positions
                                     ? halved_start_position(c.song.header.start_position)
                                     : c.song.header.start_position;

  // The clock alone decides the ticks, the position starts and the markers, so one thread
  // plays it first and splits the positions, which both sides' stages read, while the sides
  // play; then it maps pages ahead of their writers (table_warming.h).
  Status split = Status::ok(), psg = Status::ok();
  std::latch split_done(1);
  std::atomic<bool> scc_replayed{false};
  // The wave lists need every channel played, and without -v little else: the first waveform
  // loads and the switching ticks, which each channel's own thread finds first, as soon as it
  // is played. They read no value that the SCC parts rewrite (the periods). With -v they wait
  // for the reduced volumes, after the whole side.
  // Their thread is started first, before the replay: starting a thread while the others
  // fault in pages can take milliseconds, and the system tends to put a process's first new
  // thread on its creator's core, where it waits until the creator stops or takes the core
  // from it. A thread that begins by waiting loses nothing there.
  std::latch scc_ready(1);
  std::latch channels_found(1);  // every channel's loads and ticks, in the round that stands
  std::array<std::atomic<int>, 2> found_in_round{};
  Status scc = Status::ok(), wave_lists = Status::ok();
  FirstLoads first_loads;
  ChannelWaveEvents wave_events;  // without -v, found as each channel is played
  std::latch samples_scanned(1);
  bool samples_found = false;
  const auto wave_side = [&] {
    if (reduce_scc) {
      scc_ready.wait();
    } else {
      channels_found.wait();
    }
    if (split.is_ok()) {
      collect_first_loads(ticks, first_loads, c.waves);
      scan_used_samples(ticks, c.kit);
      samples_found = true;
    }
    samples_scanned.count_down();
    if (!samples_found) return;
    wave_lists = build_wave_lists(ticks, c.positions, settings.wave_optimisation, c.waves,
                                  reduce_scc ? nullptr : &wave_events);
  };
  SideTask wave_task(wave_side, WithoutThread::run_at_join);

  const std::thread::id caller = std::this_thread::get_id();
  const auto clock_side = [&] {
    ticks.tick_count = replay_side(c.song, c.kit, settings, ticks, ReplaySide::clock);
    split = split_positions(ticks, settings.halve_positions, restart_position, c.positions);
    split_done.count_down();
    const bool beside = std::this_thread::get_id() != caller;
    warm_scc_tables(ticks, c.scc_deltas, ticks.tick_count, scc_replayed, beside);
    if (beside && split.is_ok()) {
      warm_stage_tables({c.scc_deltas, c.tone_deltas, c.envelope_deltas, c.scc, c.tone, c.waves,
                         c.positions.pn, c.output},
                        ticks.tick_count);
    }
    // Then, its work done, it hands over the used samples as soon as they are found.
    if (beside && samples_known) {
      samples_scanned.wait();
      if (samples_found) samples_known(c.kit);
    }
  };
  SideTask clock_task(clock_side);

  const auto psg_side = [&] {
    replay_side(c.song, c.kit, settings, ticks, ReplaySide::psg);
    split_done.wait();  // the tick count and the positions
    if (!split.is_ok()) return;
    if (reduce_psg) reduce_psg_volumes(ticks, settings.psg_level);
    psg = segment_and_prepare_tone(ticks, c.positions, c.tone_deltas, c.tone);
    if (!psg.is_ok()) return;
    // The noise and envelope parts read the tone preparation's results and rewrite only
    // their own registers, which the tone encoder does not read.
    Status noise = Status::ok(), envelope = Status::ok();
    const auto noise_and_envelope = [&] {
      noise = build_noise_parts(ticks, c.positions, c.noise);
      envelope = build_envelope_parts(ticks, c.positions, c.envelope_deltas, c.envelope);
    };
    SideTask noise_and_envelope_task(noise_and_envelope);
    psg = finish_tone_parts(ticks, c.tone_deltas, c.tone);
    noise_and_envelope_task.join();
    psg = in_order(
        [&] {
          return first_failure({&psg, &noise, &envelope});
        },
        [&] { return build_pattern_lists(c.positions, c.tone); },
        [&] { return build_pattern_lists(c.positions, c.noise); },
        [&] { return build_pattern_lists(c.positions, c.envelope); });
  };
  SideTask psg_task(psg_side);

  // Each channel's first waveform loads are found on the thread that played it, as soon as
  // its group is done, and without -v its wave-list ticks, stream preparation, segments and
  // parts too (reduced volumes would have to come first).
  std::array<ChannelParts, kSccChannels> scc_channel_parts;
  const ChannelDone channel_done = [&](int ch, uint32_t played, ChannelRound round) {
    first_loads[std::size_t(ch)] = channel_first_loads(ticks, played, ch);
    if (reduce_scc) return;
    split_done.wait();  // the positions
    if (split.is_ok()) wave_events[std::size_t(ch)] = channel_wave_events(ticks, c.positions, ch);
    // Only the round that stands reports every channel, and it reports each once.
    if (found_in_round[std::size_t(round)].fetch_add(1) + 1 == kSccChannels) {
      channels_found.count_down();
    }
    if (!split.is_ok()) return;
    prepare_scc_channel(ticks, played, ch, c.scc_deltas);
    build_scc_channel_parts(ticks, c.positions, c.scc_deltas, c.scc, ch,
                            scc_channel_parts[std::size_t(ch)]);
  };
  replay_side(c.song, c.kit, settings, ticks, ReplaySide::scc, channel_done);
  scc_replayed.store(true, std::memory_order_release);
  split_done.wait();  // the tick count and the positions
  if (split.is_ok() && reduce_scc) reduce_scc_volumes(ticks, settings.scc_level);
  scc_ready.count_down();
  if (split.is_ok()) {
    scc = in_order(
        [&] {
          return reduce_scc ? build_scc_parts(ticks, c.positions, c.scc_deltas, c.scc)
                            : join_scc_parts(scc_channel_parts, c.scc);
        },
        [&] { return build_pattern_lists(c.positions, c.scc); });
  }
  // Their threads end while the module is written.
  wave_task.wait();
  psg_task.wait();
  const Status status = first_failure({&split, &scc, &wave_lists, &psg});
  if (!status.is_ok()) return status;

  c.output.clear();
  // Scaled only now: the wave lists above were built from the waveforms as played.
  if (settings.volume_reduction && settings.scc_level != 0) {
    scale_waveforms(c.waves, settings.scc_level);
  }
  if (settings.trace_report) {
    write_trace_report(ticks, c.waves, settings.wave_optimisation, c.output);
  }
  const SongModuleInput module{c.song.header, settings,       settings.song_file, c.kit, c.waves,
                               c.positions,   start_position, restart_position,   c.scc, c.tone,
                               c.noise,       c.envelope};
  write_song_module(module, c.output);
  c.song_data_bytes = song_data_bytes(module);
  return Status::ok();
}

Status run_effect_mode(Conversion& c) {
  SnapshotTables& ticks = c.ticks;
  replay(c.song, c.kit, c.settings, ticks);
  uint8_t restart_position = c.song.header.restart_position;
  Status status = in_order(
      [&] {
        return split_positions(ticks, c.settings.halve_positions, restart_position, c.positions);
      },
      [&] {
        return compile_scc_effects(ticks, c.positions, c.scc_deltas, c.scc, c.scc_effect_count);
      },
      [&] {
        return compile_psg_effects(ticks, c.positions, c.tone_deltas, c.envelope_deltas, c.tone,
                                   c.psg_effect_count);
      });
  if (!status.is_ok()) return status;
  c.output.clear();
  if (c.settings.trace_report) {
    write_trace_report(ticks, c.waves, c.settings.wave_optimisation, c.output);
  }
  write_effect_module(c.song.header, c.scc, c.scc_effect_count, c.tone, c.psg_effect_count,
                      c.output);
  return Status::ok();
}

}  // namespace

Status run_conversion(Conversion& conversion, const SamplesKnown& samples_known) {
  return conversion.settings.sfx_mode ? run_effect_mode(conversion)
                                      : run_song_mode(conversion, samples_known);
}

}  // namespace convzbl
