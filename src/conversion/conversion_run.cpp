/*
 * Carries one Conversion from parsed inputs to module text. Both modes replay the song into the
 * tick logs, split the ticks into positions, compile those into streams and, if no stage failed,
 * clear the output buffer and write the module there. The song path also collects waveforms, marks
 * the used samples and builds pattern and wave lists; the effect path goes from the split straight
 * to its two effect compilers.
 */
#include "conversion/conversion_run.h"

#include "compile/envelope_stream.h"
#include "compile/noise_stream.h"
#include "compile/part_dictionary.h"
#include "compile/position_split.h"
#include "compile/scc_stream.h"
#include "compile/tone_stream.h"
#include "compile/volume_reduction.h"
#include "compile/waves/wave_collection.h"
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
  // The comma fold runs left to right, and each step tests the status left by the one before it.
  // If the second of three stages fails, the third is not called and the second's status is
  // returned.
  Status status = Status::ok();
  ((status.is_ok() ? (void)(status = stages()) : (void)0), ...);
  return status;
}

// The stages in the order of the data: each reads what the ones before it left. Some rewrite
// the logs in place (the volume reduction, the stream preparations), and every later stage
// sees the rewritten values.
Status run_song_mode(Conversion& c) {
  const RunSettings& settings = c.settings;
  SnapshotTables& ticks = c.ticks;
  // A level of 0 turns the reduction off even with the switch on. reduce_scc is tested twice, for
  // the volumes before compiling and for the waveforms after it, so both follow one decision.
  const bool reduce_scc = settings.volume_reduction && settings.scc_level != 0;
  const bool reduce_psg = settings.volume_reduction && settings.psg_level != 0;
  uint8_t restart_position = c.song.header.restart_position;
  const uint8_t start_position = settings.halve_positions
                                     ? halved_start_position(c.song.header.start_position)
                                     : c.song.header.start_position;

  replay(c.song, c.kit, settings, ticks);
  if (reduce_psg) reduce_psg_volumes(ticks, settings.psg_level);
  if (reduce_scc) reduce_scc_volumes(ticks, settings.scc_level);
  collect_waveforms(ticks, c.waves);
  scan_used_samples(ticks, c.kit);
  Status status = in_order(
      [&] {
        return split_positions(ticks, settings.halve_positions, restart_position, c.positions);
      },
      [&] { return build_scc_parts(ticks, c.positions, c.scc_deltas, c.scc); },
      [&] { return build_pattern_lists(c.positions, c.scc); },
      [&] { return build_wave_lists(ticks, c.positions, settings.wave_optimisation, c.waves); },
      [&] { return build_tone_parts(ticks, c.positions, c.tone_deltas, c.tone); },
      [&] { return build_noise_parts(ticks, c.positions, c.noise); },
      [&] { return build_envelope_parts(ticks, c.positions, c.envelope_deltas, c.envelope); },
      [&] { return build_pattern_lists(c.positions, c.tone); },
      [&] { return build_pattern_lists(c.positions, c.noise); },
      [&] { return build_pattern_lists(c.positions, c.envelope); });
  if (!status.is_ok()) return status;

  c.output.clear();
  // Scaled only now: the wave lists were built from the waveforms as played.
  if (reduce_scc) scale_waveforms(c.waves, settings.scc_level);
  if (settings.trace_report)
    write_trace_report(ticks, c.waves, settings.wave_optimisation, c.output);
  // Filled by position: the two position numbers share a type, as do the four streams, so a
  // swapped pair would still compile and land in the wrong member.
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
        // The envelope deltas go in, but c.tone is the only stream table handed over, so c.noise
        // and c.envelope stay untouched in this mode.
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

// The returned status covers the compile stages only. Whether the text fitted the output buffer is
// not tested here; add_output_file does that and refuses an overflowed buffer.
Status run_conversion(Conversion& conversion) {
  return conversion.settings.sfx_mode ? run_effect_mode(conversion) : run_song_mode(conversion);
}

}  // namespace convzbl
