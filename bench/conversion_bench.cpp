// Whole conversions of the benchmark songs (support/bench_songs.h) through the library, as the
// program runs them: the command line, the kit and song parsers and run_conversion. The long,
// busy song plays 256 positions of 1020 ticks, just below the tick limit; it is converted
// plain and with -q -v, and a shorter one with the trace report. The song of 512 waveforms
// keeps the wave optimisation (-q) busy. The stage benchmarks time the song-mode
// stages one by one and check that, run that way, they give the same module text as
// run_conversion.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "compile/envelope_stream.h"
#include "compile/noise_stream.h"
#include "compile/part_dictionary.h"
#include "compile/position_split.h"
#include "compile/scc_stream.h"
#include "compile/tone_stream.h"
#include "compile/volume_reduction.h"
#include "compile/waves/wave_collection.h"
#include "conversion/conversion.h"
#include "conversion/conversion_run.h"
#include "conversion/used_samples.h"
#include "demos/first_light_song.h"
#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "output/song_module.h"
#include "output/trace_report.h"
#include "replay/replay.h"
#include "song/kit_parser.h"
#include "song/song_parser.h"
#include "support/bench_songs.h"

namespace convzbl {
namespace {

using namespace convzbl;
using namespace convzbl::testing;
using namespace convzbl::demos;

// One benchmark input, built once and kept in memory as encoded bytes, so that conversions parse
// it without touching the disk. The kit is the same for each song. positions and
// ticks_per_position say how long the replay has to run, which convert checks.
struct SongFiles {
  SongFiles(int song_positions, const SongDescription& description, uint32_t position_ticks)
      : positions(song_positions),
        ticks_per_position(position_ticks),
        song(build_song(description)) {}
  int positions;
  uint32_t ticks_per_position;
  Bytes song;
  Bytes kit = build_kit(first_light_kit());
};

// The local static is built on the first call and then shared. The benchmarks that pass it as an
// argument have it built before their timed loop starts.
const SongFiles& long_song() {
  static const SongFiles files(kBusyPositions, busy_song(kBusyPositions), kBusyTicksPerPosition);
  return files;
}

const SongFiles& traced_song() {
  static const SongFiles files(kTracedBusyPositions, busy_song(kTracedBusyPositions),
                               kBusyTicksPerPosition);
  return files;
}

const SongFiles& wave_order_song() {
  static const SongFiles files(kReorderingPositions, reordering_song(),
                               kReorderingTicksPerPosition);
  return files;
}

// The cycling songs of the whole-process table (process_table_bench), by length.
const SongFiles& cycling_files(uint32_t ticks) {
  // Keyed by the requested length, so a benchmark function that is entered more than once for the
  // same length builds its song only once. The entries are not removed, which keeps the returned
  // references valid.
  static std::map<uint32_t, std::unique_ptr<SongFiles>> files;
  std::unique_ptr<SongFiles>& entry = files[ticks];
  if (!entry) {
    // The requested length is not the exact one: 10000 is no multiple of 1020 ticks. The tick
    // check in convert therefore uses positions times ticks per position, not the key.
    const int positions = cycling_positions_for(ticks);
    entry = std::make_unique<SongFiles>(positions, cycling_song(positions), kBusyTicksPerPosition);
  }
  return *entry;
}

// On Linux ru_maxrss is in KiB and is the high-water mark of the whole process. It does not fall
// when memory is freed, so a benchmark that runs after a larger one still reports the larger peak.
long peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Splits the options at spaces and puts them after the two file names. For "-q -v" the first word
// is 0 to 2, start moves to 3, the second word ends at the string's size of 5, and start becomes
// 6, which ends the loop. An empty string adds nothing.
std::vector<std::string> arguments(const std::string& options) {
  std::vector<std::string> args = {"busy.sng", "busy.smp"};
  for (std::size_t start = 0; start < options.size();) {
    std::size_t end = options.find(' ', start);
    if (end == std::string::npos) end = options.size();
    // Two spaces in a row give an empty word with end equal to start, which is dropped.
    if (end > start) args.push_back(options.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

// Inputs in, as main loads them: a fresh Conversion, the settings, the kit, the song.
Status load_inputs(const SongFiles& files, const std::string& options, Conversion& conversion) {
  conversion.settings = parse_command_line(arguments(options));
  Status status = parse_kit(files.kit, conversion.kit);
  if (!status.is_ok()) return status;
  SongVerdict verdict = SongVerdict::rejected;
  status = parse_song(files.song, conversion.song, verdict);
  // Parsing can succeed with a verdict other than accepted. That is turned into a failure here, so
  // callers need to look at the status alone.
  if (status.is_ok() && verdict != SongVerdict::accepted) status = Status::fail("song rejected");
  return status;
}

// Adds two checks to the conversion, so that a benchmark cannot report a good time for work that
// was cut short.
Status convert(const SongFiles& files, const std::string& options, Conversion& conversion) {
  Status status = load_inputs(files, options, conversion);
  if (status.is_ok()) status = run_conversion(conversion);
  // An overflowing output does not make run_conversion fail, so it has to be asked for separately.
  if (status.is_ok() && conversion.output.overflowed()) {
    status = Status::fail("output exceeds the buffer");
  }
  // The long song has to replay 256 * 1020 = 261120 ticks. A song that stopped early would
  // otherwise just look fast.
  if (status.is_ok() && conversion.ticks.tick_count != files.positions * files.ticks_per_position) {
    status = Status::fail("replay ran " + std::to_string(conversion.ticks.tick_count) + " ticks");
  }
  return status;
}

// These are the figures of a single conversion, not sums over the iterations.
void report_song(benchmark::State& state, const Conversion& c) {
  state.counters["ticks"] = c.ticks.tick_count;
  state.counters["waves"] = c.waves.wave_count;
  state.counters["scc_parts"] = c.scc.segment_count;
  state.counters["tone_parts"] = c.tone.segment_count;
  state.counters["output_MiB"] = double(c.output.output_length()) / 1048576.0;
}

// One conversion per iteration, in a Conversion of its own as the program has it.
void run_whole_conversion(benchmark::State& state, const SongFiles& files,
                          const std::string& options) {
  std::unique_ptr<Conversion> last;
  for (auto _ : state) {
    // Only one conversion is alive at a time, so the peak memory is that of one; the last
    // one is freed outside the timing.
    state.PauseTiming();
    last.reset();
    state.ResumeTiming();
    // Allocating the Conversion and parsing the inputs are inside the timing, as they are part of
    // a whole conversion.
    auto conversion = std::make_unique<Conversion>();
    const Status status = convert(files, options, *conversion);
    if (!status.is_ok()) {
      state.SkipWithError(status.message().c_str());
      // Leaving at once matters: on a failure in the first iteration last is still null, and the
      // report below dereferences it.
      return;
    }
    benchmark::DoNotOptimize(conversion->output.data());
    last = std::move(conversion);
  }
  report_song(state, *last);
  state.counters["peak_rss_MiB"] = double(peak_rss_kib()) / 1024.0;
}

void LongBusySong(benchmark::State& state) {
  run_whole_conversion(state, long_song(), "");
}
BENCHMARK(LongBusySong)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Wave optimisation and volume reduction. The trace report of every tick would not fit the
// output buffer at this length, so it is left out here and traced on the shorter song.
void LongBusySongOptimised(benchmark::State& state) {
  run_whole_conversion(state, long_song(), "-q -v");
}
BENCHMARK(LongBusySongOptimised)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void TracedBusySong(benchmark::State& state) {
  run_whole_conversion(state, traced_song(), "-q -v -r");
}
BENCHMARK(TracedBusySong)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void WaveOrderSong(benchmark::State& state) {
  run_whole_conversion(state, wave_order_song(), "-q");
}
BENCHMARK(WaveOrderSong)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The trace report of the long song, to show that it overflows rather than being cut off.
void LongBusySongTraceOverflows(benchmark::State& state) {
  for (auto _ : state) {
    auto conversion = std::make_unique<Conversion>();
    Status status = load_inputs(long_song(), "-q -v -r", *conversion);
    if (status.is_ok()) status = run_conversion(*conversion);
    if (!status.is_ok() || !conversion->output.overflowed()) {
      state.SkipWithError("the trace report was expected to overflow the output buffer");
      return;
    }
  }
}
BENCHMARK(LongBusySongTraceOverflows)->Unit(benchmark::kMillisecond)->Iterations(1);

// The stages of the song-mode run, in its order, each timed on its own.
struct StageClock {
  using Clock = std::chrono::steady_clock;
  Clock::time_point started = Clock::now();
  // Returns the milliseconds since the previous lap, or since construction for the first, and
  // restarts from the same clock reading, so no time is lost between laps. Laps taken 5 ms and 12
  // ms after the start return 5 and 7.
  double lap() {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - started).count();
    started = now;
    return ms;
  }
};

// Milliseconds per stage, added up over all iterations; stage_breakdown divides them by the
// iteration count.
struct StageTimes {
  double replay = 0, reduce = 0, collect = 0, split = 0, scc_parts = 0, wave_lists = 0, tone = 0,
         noise = 0, envelope = 0, psg_lists = 0, trace = 0, module = 0;
};

// Expects a Conversion filled by load_inputs. After a failure the remaining build stages are
// skipped while the laps go on, and the function returns before the output is touched. Stages have
// to stay in this order, because each works on tables that earlier ones filled.
Status staged_song_mode(Conversion& c, StageTimes& times) {
  const RunSettings& settings = c.settings;
  SnapshotTables& ticks = c.ticks;
  StageClock clock;
  c.waves.wave_table.fill(Waveform{});
  replay(c.song, c.kit, settings, ticks);
  times.replay += clock.lap();
  // Reduction changes the snapshots in place, so it comes before the waveforms are collected and
  // the parts are built from them. A level of 0 leaves that chip's volumes alone.
  if (settings.volume_reduction) {
    if (settings.psg_level != 0) reduce_psg_volumes(ticks, settings.psg_level);
    if (settings.scc_level != 0) reduce_scc_volumes(ticks, settings.scc_level);
  }
  times.reduce += clock.lap();
  c.waves.wave_count = 0;
  collect_waveforms(ticks, c.waves);
  scan_used_samples(ticks, c.kit);
  times.collect += clock.lap();

  // A copy, so the song header keeps its own value. The module is given this copy after
  // split_positions has had it.
  uint8_t restart_position = c.song.header.restart_position;
  // With halved positions the start position has to be converted as well, to fit the positions
  // that split_positions makes.
  const uint8_t start_position = settings.halve_positions
                                     ? halved_start_position(c.song.header.start_position)
                                     : c.song.header.start_position;
  Status status = split_positions(ticks, settings.halve_positions, restart_position, c.positions);
  times.split += clock.lap();
  if (status.is_ok()) status = build_scc_parts(ticks, c.positions, c.scc_deltas, c.scc);
  // The SCC pattern lists count towards scc_parts, whereas the lists for tone, noise and envelope
  // are timed together as psg_lists. The SCC and tone figures are therefore not directly
  // comparable.
  if (status.is_ok()) status = build_pattern_lists(c.positions, c.scc);
  times.scc_parts += clock.lap();
  if (status.is_ok()) {
    status = build_wave_lists(ticks, c.positions, settings.wave_optimisation, c.waves);
  }
  times.wave_lists += clock.lap();
  if (status.is_ok()) status = build_tone_parts(ticks, c.positions, c.tone_deltas, c.tone);
  times.tone += clock.lap();
  if (status.is_ok()) status = build_noise_parts(ticks, c.positions, c.noise);
  times.noise += clock.lap();
  if (status.is_ok()) {
    status = build_envelope_parts(ticks, c.positions, c.envelope_deltas, c.envelope);
  }
  times.envelope += clock.lap();
  if (status.is_ok()) status = build_pattern_lists(c.positions, c.tone);
  if (status.is_ok()) status = build_pattern_lists(c.positions, c.noise);
  if (status.is_ok()) status = build_pattern_lists(c.positions, c.envelope);
  times.psg_lists += clock.lap();
  if (!status.is_ok()) return status;

  c.output.clear();
  // Scaling comes after the waveforms are collected and their lists built, so those stages see the
  // unscaled waves, while the trace report and the module get the scaled ones. Its time lands in
  // trace, which can thus be above zero without -r.
  if (settings.volume_reduction && settings.scc_level != 0) {
    scale_waveforms(c.waves, settings.scc_level);
  }
  if (settings.trace_report) {
    write_trace_report(ticks, c.waves, settings.wave_optimisation, c.output);
  }
  times.trace += clock.lap();
  // The values are matched by position. start_position and restart_position have the same type, so
  // swapping them would still compile.
  const SongModuleInput module{c.song.header, settings,       settings.song_file, c.kit, c.waves,
                               c.positions,   start_position, restart_position,   c.scc, c.tone,
                               c.noise,       c.envelope};
  write_song_module(module, c.output);
  times.module += clock.lap();
  return Status::ok();
}

bool same_output(const OutputBuffer& a, const OutputBuffer& b) {
  // The lengths are compared first, so memcmp stays within both buffers.
  return a.output_length() == b.output_length() &&
         std::memcmp(a.data(), b.data(), a.output_length()) == 0;
}

// Converts the song once with run_conversion as the reference, outside the timing, then compares
// each staged run with it. Loading and comparing fall inside the benchmark's own time but in none
// of the stage counters, so the counters add up to less than that time.
void stage_breakdown(benchmark::State& state, const SongFiles& files, const std::string& options) {
  auto reference = std::make_unique<Conversion>();
  Status status = convert(files, options, *reference);
  if (!status.is_ok()) {
    state.SkipWithError(status.message().c_str());
    return;
  }
  StageTimes times;
  for (auto _ : state) {
    auto conversion = std::make_unique<Conversion>();
    status = load_inputs(files, options, *conversion);
    if (status.is_ok()) status = staged_song_mode(*conversion, times);
    if (!status.is_ok()) {
      state.SkipWithError(status.message().c_str());
      return;
    }
    if (!same_output(conversion->output, reference->output)) {
      state.SkipWithError("the staged run wrote another module than run_conversion");
      return;
    }
  }
  // Turns the totals into means: three iterations of 40 ms each add up to 120, which is reported
  // as 40.
  const double n = double(state.iterations());
  state.counters["replay_ms"] = times.replay / n;
  state.counters["reduce_ms"] = times.reduce / n;
  state.counters["collect_ms"] = times.collect / n;
  state.counters["split_ms"] = times.split / n;
  state.counters["scc_parts_ms"] = times.scc_parts / n;
  state.counters["wave_lists_ms"] = times.wave_lists / n;
  state.counters["tone_ms"] = times.tone / n;
  state.counters["noise_ms"] = times.noise / n;
  state.counters["envelope_ms"] = times.envelope / n;
  state.counters["psg_lists_ms"] = times.psg_lists / n;
  state.counters["trace_ms"] = times.trace / n;
  state.counters["module_ms"] = times.module / n;
}

void StageBreakdown(benchmark::State& state) {
  stage_breakdown(state, long_song(), "");
}
BENCHMARK(StageBreakdown)->Unit(benchmark::kMillisecond)->Iterations(3);

void StageBreakdownOptimised(benchmark::State& state) {
  stage_breakdown(state, long_song(), "-q -v");
}
BENCHMARK(StageBreakdownOptimised)->Unit(benchmark::kMillisecond)->Iterations(3);

void StageBreakdownTraced(benchmark::State& state) {
  stage_breakdown(state, traced_song(), "-q -v -r");
}
BENCHMARK(StageBreakdownTraced)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stages on the songs of the whole-process table.
void StageBreakdownCycling(benchmark::State& state) {
  // The argument is the requested tick count. The song is looked up or built here, before the
  // timed loop.
  stage_breakdown(state, cycling_files(uint32_t(state.range(0))), "");
}
// The largest length, 261120, is 256 positions of 1020 ticks, the same as the long busy song.
BENCHMARK(StageBreakdownCycling)
    ->Arg(10000)
    ->Arg(35000)
    ->Arg(261120)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void StageBreakdownWaveOrder(benchmark::State& state) {
  stage_breakdown(state, wave_order_song(), "-q");
}
BENCHMARK(StageBreakdownWaveOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace convzbl

// By default the benchmarks run in the order they are registered above, which matters for
// peak_rss_MiB: the traced and wave order songs come after the long ones and cannot show a lower
// peak unless they are run alone with a filter.
BENCHMARK_MAIN();
