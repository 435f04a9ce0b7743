// Whole conversions of a long, busy song through the library, as the program runs them: the
// command line, the kit and song parsers and run_conversion. The song plays 256 positions of
// 1020 ticks (68 rows at speed 0xFF), just below the tick limit: five SCC channels with
// instruments whose wave macros run waveform effects, portamento and vibrato, a kit sample
// on channel 4, three PSG tone channels with slides, the noise and envelope channels, and a
// marker per position. The same song is converted with -q -v, and a shorter one with the
// trace report. A song of 512 waveforms whose wave macros step through them in different
// orders keeps the wave optimisation (-q) busy. The stage benchmarks time the song-mode
// stages one by one and check that, run that way, they give the same module text as
// run_conversion.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compile/envelope_stream.h"
#include "compile/noise_stream.h"
#include "compile/part_dictionary.h"
#include "compile/position_split.h"
#include "compile/scc_stream.h"
#include "compile/tone_stream.h"
#include "compile/volume_reduction.h"
#include "frontend/command_line.h"
#include "frontend/conversion.h"
#include "frontend/conversion_run.h"
#include "frontend/kit_parser.h"
#include "frontend/song_parser.h"
#include "frontend/used_samples.h"
#include "output/song_module.h"
#include "output/trace_report.h"
#include "replay/replay.h"
#include "scc/wave_collection.h"
#include "support/demo_song.h"
#include "support/kit_builder.h"
#include "support/song_builder.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

constexpr int kPositions = 256;
// The trace report takes 161 bytes a tick: 90 positions of it still fit the output buffer.
constexpr int kTracedPositions = 90;
constexpr int kPatterns = 48;
constexpr int kRowsPerPattern = 68;  // events reach row 63; the last rows let macros run
constexpr uint32_t kTicksPerPosition = kRowsPerPattern * 15;

// SCC field mask bits, in the order their bytes follow.
constexpr uint8_t kCommand = 0x80, kParam1 = 0x40, kParam2 = 0x20, kNote = 0x10, kArp = 0x08,
                  kSlide = 0x04, kVolumeMacro = 0x02, kVolume = 0x01;
constexpr uint8_t kPsgInstrument = 0x80;
constexpr uint8_t kLegato = 0x80;
constexpr uint8_t kPlaySample = 0x7F;

uint8_t note_between(std::mt19937& random, int low, int high) {
  return uint8_t(low + int(random() % uint32_t(high - low + 1)));
}

// SCC channels 0-3: a note every three rows (staggered per channel), switching among the
// demo's three instruments, with portamento, vibrato, arpeggios and now and then a
// waveform-effect command in the event.
Track scc_track(std::mt19937& random, int channel) {
  Track track;
  const int instrument = channel % 3;
  track.push_back(masked_event(channel % 3, kCommand | kNote | kVolume,
                               {uint8_t(2 * instrument), note_between(random, 37, 56), 0x0F}));
  for (int row = 3 + channel % 3; row < 64; row += 3) {
    const uint8_t note = note_between(random, 25 + 12 * (channel % 2), 56 + 5 * (channel % 2));
    switch (random() % 8) {
      case 0:
      case 1:
      case 2:
        track.push_back(short_event(row, note));
        break;
      case 3:  // legato with a portamento from the previous note
        track.push_back(masked_event(row, kNote | kSlide, {uint8_t(kLegato | note), 0x32}));
        break;
      case 4:  // vibrato and an arpeggio on a new note
        track.push_back(masked_event(row, kNote | kArp | kSlide | kVolume,
                                     {note, 0x01, 0x08, uint8_t(10 + random() % 6)}));
        break;
      case 5: {  // a waveform effect of a bank waveform: mix, amplify, warp, quantize, multiply
        static constexpr uint8_t kEffects[] = {0x31, 0x03, 0x15, 0x07, 0x0B};
        const uint8_t effect = kEffects[random() % 5];
        const uint8_t amount = uint8_t(effect == 0x31 ? random() % 8 : 4 + 3 * (random() % 4));
        const uint8_t source = uint8_t(1 + random() % 8);
        track.push_back(masked_event(row,
                                     kCommand | kParam1 | kParam2 | kNote | kVolumeMacro | kVolume,
                                     {effect, amount, source, note, 0x01, 0x0F}));
        break;
      }
      default:  // change instrument
        track.push_back(masked_event(row, kCommand | kNote | kVolume,
                                     {uint8_t(2 * (random() % 3)), note, 0x0C}));
        break;
    }
  }
  return track;
}

// SCC channel 4: the kit's drum and pad samples in turn, a bass note between them.
Track sample_track(std::mt19937& random) {
  Track track;
  for (int row = 0; row < 64; row += 4) {
    if (row % 8 == 0) {
      const uint8_t sample = uint8_t(0x02 + (row / 8) % 2);
      track.push_back(masked_event(row, kCommand | kParam1 | kParam2 | kNote | kVolume,
                                   {kPlaySample, uint8_t(random() % 2), sample, 49, 0x0F}));
    } else {
      track.push_back(masked_event(row, kCommand | kNote | kVolume,
                                   {0x02, note_between(random, 25, 37), 0x0C}));
    }
  }
  return track;
}

// PSG tone channels: a note every two rows with the tone, noise and envelope instruments,
// now and then a slide.
Track tone_track(std::mt19937& random, int channel) {
  Track track;
  track.push_back(masked_event(channel, kPsgInstrument | kNote | kVolume,
                               {uint8_t(2 * channel), note_between(random, 37, 61), 0x0D}));
  for (int row = 2 + channel; row < 64; row += 2) {
    const uint8_t note = note_between(random, 25 + 12 * channel, 49 + 12 * channel);
    switch (random() % 6) {
      case 0:
      case 1:
        track.push_back(short_event(row, note));
        break;
      case 2:
        track.push_back(masked_event(row, kSlide, {0x19}));
        break;
      case 3:
        track.push_back(masked_event(row, kPsgInstrument | kNote | kVolumeMacro | kVolume,
                                     {0x02, note, uint8_t(random() % 2), 0x0B}));
        break;
      default:
        track.push_back(masked_event(row, kPsgInstrument | kNote | kVolume,
                                     {uint8_t(2 * (random() % 3)), note, 0x0C}));
        break;
    }
  }
  return track;
}

Pattern busy_pattern(int number) {
  std::mt19937 random(uint32_t(1000 + number));
  Pattern pattern;
  pattern.row_count = kRowsPerPattern;
  for (int ch = 0; ch < 4; ++ch) pattern.tracks[ch] = scc_track(random, ch);
  pattern.tracks[4] = sample_track(random);
  for (int ch = 0; ch < 3; ++ch) pattern.tracks[5 + ch] = tone_track(random, ch);
  for (int row = 0; row < 64; row += 4) {
    pattern.tracks[8].push_back(row % 8 == 0 ? masked_event(row, 0x40, {uint8_t(random() % 32)})
                                             : short_event(row, 0x00));
  }
  for (int row = 0; row < 64; row += 8) {
    pattern.tracks[9].push_back(
        row % 16 == 0 ? masked_event(row, 0x60, {uint8_t(random() % 4), uint8_t(random())})
                      : short_event(row, 0x00));
  }
  pattern.tracks[19] = {short_event(0, uint8_t(1 + number % 15))};
  return pattern;
}

// The demo's instruments, macros and waveforms; the patterns and positions are this file's.
SongDescription busy_song(int positions) {
  SongDescription song = demo_song();
  song.title = "long and busy";
  song.speed = 0xFF;
  for (int w = 5; w < 8; ++w) song.waveform(w) = ramp_waveform(-100 + 20 * w, 3 + 2 * w);
  song.patterns.clear();
  for (int p = 0; p < kPatterns; ++p) song.pattern(p) = busy_pattern(p);
  // Mostly in order with returns to earlier patterns, as songs repeat their sections.
  song.positions.resize(kPositions);
  for (int p = 0; p < positions; ++p) {
    song.positions[p] = uint8_t(p % 3 == 2 ? (p * 7) % kPatterns : (p / 3 * 2 + p % 3) % kPatterns);
  }
  song.start_position = 0;
  song.restart_position = 0;
  song.stop_position = uint8_t(positions - 1);
  song.loop_end_position = uint8_t(positions - 1);
  return song;
}

// Sixteen pairs of bank waveforms, each phase-mixed in 32 steps: 512 distinct waveforms.
// Channel 0 meets each pair's steps in order (its notes restart the macro, so it asks for no
// change itself) and then falls silent; channel 4 runs through them 15 steps at a time under
// one macro, so nearly every step is a jump that the wave optimisation turns into a +1 step,
// one renumbering pass after another. Channels 1-3 stay silent but are scanned every pass.
SongDescription reordering_song() {
  SongDescription song;
  song.title = "wave order";
  song.speed = 0x44;
  for (int w = 0; w < 8; ++w) song.waveform(w) = ramp_waveform(-120 + 17 * w, 3 + 5 * w);
  song.macro(0, 0) = row_macro({{0x05, 0x02, 0x00}}, 0xFD);  // phase mix, step 1
  song.macro(0, 4) = row_macro({{0x05, 0x10, 0x00}}, 0xFD);  // phase mix, step 15
  song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
  constexpr int kPairs = 16;
  for (int p = 0; p < kPairs; ++p) {
    Pattern& pattern = song.pattern(p);
    pattern.row_count = 255;  // 1020 ticks at speed 0x44
    const uint8_t a = uint8_t(p % 8), b = uint8_t((p / 8 + p + 1) % 8);
    const uint8_t fields = kCommand | kParam1 | kParam2 | kNote | kVolumeMacro | kVolume;
    // Events of one row take effect on consecutive ticks: 62 notes, one a tick, then off.
    Track& first = pattern.tracks[0];
    first = {masked_event(0, fields, {0x00, a, uint8_t(b + 1), 49, 0x00, 0x0F})};
    for (int n = 1; n < 63; ++n) first.push_back(short_event(0, 49));
    first.push_back(short_event(0, 0));
    pattern.tracks[4] = {masked_event(0, fields, {0x08, a, uint8_t(b + 1), 49, 0x00, 0x0F})};
  }
  song.positions.resize(kPositions);
  for (int p = 0; p < kPositions; ++p) song.positions[p] = uint8_t(p % kPairs);
  song.stop_position = kPositions - 1;
  song.loop_end_position = kPositions - 1;
  return song;
}

struct SongFiles {
  SongFiles(int song_positions, const SongDescription& description, uint32_t position_ticks)
      : positions(song_positions),
        ticks_per_position(position_ticks),
        song(build_song(description)) {}
  int positions;
  uint32_t ticks_per_position;
  Bytes song;
  Bytes kit = build_kit(demo_kit());
};

const SongFiles& long_song() {
  static const SongFiles files(kPositions, busy_song(kPositions), kTicksPerPosition);
  return files;
}

const SongFiles& traced_song() {
  static const SongFiles files(kTracedPositions, busy_song(kTracedPositions), kTicksPerPosition);
  return files;
}

const SongFiles& wave_order_song() {
  static const SongFiles files(kPositions, reordering_song(), 1020);
  return files;
}

long peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::vector<std::string> arguments(const std::string& options) {
  std::vector<std::string> args = {"busy.sng", "busy.smp"};
  for (std::size_t start = 0; start < options.size();) {
    std::size_t end = options.find(' ', start);
    if (end == std::string::npos) end = options.size();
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
  if (status.is_ok() && verdict != SongVerdict::accepted) status = Status::fail("song rejected");
  return status;
}

Status convert(const SongFiles& files, const std::string& options, Conversion& conversion) {
  Status status = load_inputs(files, options, conversion);
  if (status.is_ok()) status = run_conversion(conversion);
  if (status.is_ok() && conversion.output.overflowed()) {
    status = Status::fail("output exceeds the buffer");
  }
  if (status.is_ok() && conversion.ticks.tick_count != files.positions * files.ticks_per_position) {
    status = Status::fail("replay ran " + std::to_string(conversion.ticks.tick_count) + " ticks");
  }
  return status;
}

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
    auto conversion = std::make_unique<Conversion>();
    const Status status = convert(files, options, *conversion);
    if (!status.is_ok()) {
      state.SkipWithError(status.message().c_str());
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
  double lap() {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - started).count();
    started = now;
    return ms;
  }
};

struct StageTimes {
  double replay = 0, reduce = 0, collect = 0, split = 0, scc_parts = 0, wave_lists = 0, tone = 0,
         noise = 0, envelope = 0, psg_lists = 0, trace = 0, module = 0;
};

Status staged_song_mode(Conversion& c, StageTimes& times) {
  const RunSettings& settings = c.settings;
  SnapshotTables& ticks = c.ticks;
  StageClock clock;
  c.waves.wave_table.fill(Waveform{});
  replay(c.song, c.kit, settings, ticks);
  times.replay += clock.lap();
  if (settings.volume_reduction) {
    if (settings.psg_level != 0) reduce_psg_volumes(ticks, settings.psg_level);
    if (settings.scc_level != 0) reduce_scc_volumes(ticks, settings.scc_level);
  }
  times.reduce += clock.lap();
  c.waves.wave_count = 0;
  collect_waveforms(ticks, c.waves);
  scan_used_samples(ticks, c.kit);
  times.collect += clock.lap();

  uint8_t restart_position = c.song.header.restart_position;
  const uint8_t start_position = settings.halve_positions
                                     ? halved_start_position(c.song.header.start_position)
                                     : c.song.header.start_position;
  Status status = split_positions(ticks, settings.halve_positions, restart_position, c.positions);
  times.split += clock.lap();
  if (status.is_ok()) status = build_scc_parts(ticks, c.positions, c.scc_deltas, c.scc);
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
  if (settings.volume_reduction && settings.scc_level != 0) {
    scale_waveforms(c.waves, settings.scc_level);
  }
  if (settings.trace_report) {
    write_trace_report(ticks, c.waves, settings.wave_optimisation, c.output);
  }
  times.trace += clock.lap();
  const SongModuleInput module{c.song.header, settings,       settings.song_file, c.kit, c.waves,
                               c.positions,   start_position, restart_position,   c.scc, c.tone,
                               c.noise,       c.envelope};
  write_song_module(module, c.output);
  times.module += clock.lap();
  return Status::ok();
}

bool same_output(const OutputBuffer& a, const OutputBuffer& b) {
  return a.output_length() == b.output_length() &&
         std::memcmp(a.data(), b.data(), a.output_length()) == 0;
}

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

void StageBreakdownWaveOrder(benchmark::State& state) {
  stage_breakdown(state, wave_order_song(), "-q");
}
BENCHMARK(StageBreakdownWaveOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace convzbl

BENCHMARK_MAIN();
