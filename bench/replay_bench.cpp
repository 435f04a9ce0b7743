// Replay speed with every channel busy up to the tick limit, and the memory a replay makes
// resident: a short song must leave the full-size snapshot tables untouched.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "demos/first_light_song.h"
#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "replay/replay.h"
#include "replay/snapshot_tables.h"
#include "song/kit_parser.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"
#include "song/song_model.h"
#include "song/song_parser.h"
#include "support/bench_songs.h"

namespace {

using namespace convzbl;
using namespace convzbl;
using namespace convzbl::testing;
using namespace convzbl::demos;

// Events in every row of every driven column, and looping macros of every kind, so each
// tick runs every decoder and macro step. Positions 0-254 play pattern 0; position 255
// plays pattern 1, which has no row count and so holds the song until the tick limit.
SongDescription busy_song(uint8_t speed, int positions) {
  SongDescription song;
  song.speed = speed;
  song.positions.assign(256, 0);
  song.positions[positions - 1] = 1;
  song.stop_position = uint8_t(positions - 1);
  song.loop_end_position = uint8_t(positions - 1);
  for (int w = 0; w < 16; ++w) song.waveform(w) = ramp_waveform(w * 8 - 64, w + 1);

  // SCC: a wave macro loading a waveform and then running effects, arpeggio, vibrato,
  // volume with decay.
  song.macro(0, 0) = row_macro(
      {{0x00, 0x01, 0x02}, {0x02, 0x03, 0x00}, {0x05, 0x02, 0x00}, {0x0B, 0x02, 0x00}}, 0xF4);
  song.macro(1, 0) = byte_macro({0, 4, 7}, 0xFD, true);
  song.macro(2, 0) = byte_macro({0x02, 0x03}, 0xFE);
  song.macro(3, 0) = byte_macro({0x1F, 0x1E, 0x1C}, 0xFF);
  // PSG: instrument switching tone+envelope and tone, arpeggio, vibrato, volume, noise, AM.
  song.macro(4, 0) = row_macro({{0x06, 0x03, 0x09}, {0x02, 0x00, 0x00}}, 0xFA);
  song.macro(5, 0) = byte_macro({0, 12}, 0xFE, true);
  song.macro(6, 0) = byte_macro({0x04, 0x05}, 0xFE);
  song.macro(7, 0) = byte_macro({0x1E, 0x1C, 0x1A}, 0xFD);
  song.macro(8, 0) = byte_macro({0x04, 0x06}, 0xFE);
  song.macro(9, 0) = row_macro({{0x02, 0x00, 0x01}, {0x00, 0x00, 0x01}}, 0xFA);

  for (int p = 0; p < 2; ++p) {
    Pattern& pattern = song.pattern(p);
    pattern.row_count = p == 0 ? 64 : 0;
    for (int r = 0; r < 64; ++r) {
      const uint8_t note = uint8_t(0x25 + (r * 5) % 36);
      for (int ch = 0; ch < 5; ++ch) {
        pattern.tracks[ch].push_back(
            r % 2 == 0 ? masked_event(r, 0x91, {0x00, uint8_t(note + ch), 0x0F})
                       : masked_event(r, 0x14, {uint8_t(0x80 | (note + ch + 2)), 0x41}));
      }
      for (int ch = 0; ch < 3; ++ch) {
        pattern.tracks[5 + ch].push_back(
            r % 2 == 0 ? masked_event(r, 0x95, {0x00, uint8_t(note + ch), 0x19, 0x0F})
                       : delayed_event(r, 40, 0x14, {uint8_t(0x80 | (note - ch)), 0x41}));
      }
      pattern.tracks[8].push_back(masked_event(r, 0xC0, {0x00, uint8_t(r & 31)}));
      pattern.tracks[9].push_back(masked_event(r, 0xC0, {0x00, uint8_t(r & 7)}));
      pattern.tracks[19].push_back(short_event(r, uint8_t(r % 15 + 1)));
    }
  }
  return song;
}

long peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void run_replay(benchmark::State& state, const SongDescription& description,
                uint32_t expected_ticks) {
  auto song = std::make_unique<SongModel>();
  SongVerdict verdict = SongVerdict::rejected;
  if (!parse_song(build_song(description), *song, verdict).is_ok() ||
      verdict != SongVerdict::accepted) {
    state.SkipWithError("song not accepted");
    return;
  }
  SampleKit kit;
  RunSettings settings;
  uint32_t played = 0;
  for (auto _ : state) {
    // Full-size tables, fresh each time as each conversion has them: the waveform log only
    // grows, so tables replayed into again and again would run out of room.
    state.PauseTiming();
    auto ticks = std::make_unique<SnapshotTables>();
    state.ResumeTiming();
    replay(*song, kit, settings, *ticks);
    played = ticks->tick_count;
    state.PauseTiming();
    ticks.reset();
    state.ResumeTiming();
  }
  if (played != expected_ticks) {
    state.SkipWithError("unexpected tick count");
    return;
  }
  state.counters["ticks_per_second"] =
      benchmark::Counter(double(played) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_rss_MiB"] = double(peak_rss_kib()) / 1024.0;
}

// Registered first, so its peak memory is not raised by the long replay.
void BM_ShortSongReplay(benchmark::State& state) {
  SongDescription song = busy_song(0x22, 4);  // three positions of 128 ticks, then held
  song.pattern(1).row_count = 64;
  run_replay(state, song, 4 * 128);
}
BENCHMARK(BM_ShortSongReplay)->Unit(benchmark::kMicrosecond);

void BM_ReplayToTickLimit(benchmark::State& state) {
  run_replay(state, busy_song(0x44, 256), kTickLimit);
}
BENCHMARK(BM_ReplayToTickLimit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
