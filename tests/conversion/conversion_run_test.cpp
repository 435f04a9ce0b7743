// run_conversion spreads the stages over threads and starts some of them early (first
// waveform loads and the SCC preparation as each SCC channel finishes, the SCC side played
// again whole once its channels couple). The module must be the one the stages give when run
// one after the other on a replay that plays every channel in one pass.

#include "conversion/conversion_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
#include "conversion/used_samples.h"
#include "demos/demo_song.h"
#include "output/song_module.h"
#include "output/trace_report.h"
#include "replay/replay.h"
#include "replay/scc/scc_replay_run.h"
#include "support/bench_songs.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

std::unique_ptr<Conversion> prepared(const SongDescription& song,
                                     const std::optional<KitDescription>& kit,
                                     const std::vector<std::string>& options) {
  auto c = std::make_unique<Conversion>();
  std::vector<std::string> args = {"tune.sng"};
  args.insert(args.end(), options.begin(), options.end());
  c->settings = parse_command_line(args);
  EXPECT_TRUE(parse_into(song, c->song));
  if (kit) {
    EXPECT_TRUE(parse_kit_into(*kit, c->kit));
  }
  return c;
}

struct Unwatching : TickObserver {
  void tick_recorded(const ReplayState&, uint32_t) override {}
};

// The stages one after the other, as the program ran them before it used threads.
std::string one_after_the_other(Conversion& c) {
  const RunSettings& s = c.settings;
  SnapshotTables& ticks = c.ticks;
  c.waves.wave_table.fill(Waveform{});
  Unwatching watched;
  replay(c.song, c.kit, s, ticks, &watched);
  if (s.volume_reduction) {
    if (s.psg_level != 0) reduce_psg_volumes(ticks, s.psg_level);
    if (s.scc_level != 0) reduce_scc_volumes(ticks, s.scc_level);
  }
  collect_waveforms(ticks, c.waves);
  scan_used_samples(ticks, c.kit);
  uint8_t restart = c.song.header.restart_position;
  EXPECT_TRUE(split_positions(ticks, s.halve_positions, restart, c.positions).is_ok());
  EXPECT_TRUE(build_scc_parts(ticks, c.positions, c.scc_deltas, c.scc).is_ok());
  EXPECT_TRUE(build_pattern_lists(c.positions, c.scc).is_ok());
  EXPECT_TRUE(build_wave_lists(ticks, c.positions, s.wave_optimisation, c.waves).is_ok());
  EXPECT_TRUE(build_tone_parts(ticks, c.positions, c.tone_deltas, c.tone).is_ok());
  EXPECT_TRUE(build_noise_parts(ticks, c.positions, c.noise).is_ok());
  EXPECT_TRUE(build_envelope_parts(ticks, c.positions, c.envelope_deltas, c.envelope).is_ok());
  for (StreamTables* stream : {&c.tone, &c.noise, &c.envelope}) {
    EXPECT_TRUE(build_pattern_lists(c.positions, *stream).is_ok());
  }
  c.output.clear();
  if (s.volume_reduction && s.scc_level != 0) scale_waveforms(c.waves, s.scc_level);
  if (s.trace_report) write_trace_report(ticks, c.waves, s.wave_optimisation, c.output);
  const uint8_t start = s.halve_positions ? halved_start_position(c.song.header.start_position)
                                          : c.song.header.start_position;
  const SongModuleInput module{c.song.header, s,       s.song_file, c.kit,  c.waves, c.positions,
                               start,         restart, c.scc,       c.tone, c.noise, c.envelope};
  write_song_module(module, c.output);
  return std::string(c.output.data(), c.output.data() + c.output.output_length());
}

TEST(ConversionRun, ModuleIsTheOneTheStagesGiveInTurn) {
  // Channel 4 links to channel 0's waveform late in the song; channel 0 stores its waveform
  // as waveform 16, which channel 3 loads.
  SongDescription coupled = scc_song(64);
  coupled.pattern(0).tracks[0] = {masked_event(0, 0xE0, {effect(1), 0x00, 0x03}),
                                  masked_event(30, 0x80, {control(6)})};
  coupled.pattern(0).tracks[3] = {masked_event(10, 0x20, {16}), masked_event(31, 0x20, {16})};
  coupled.pattern(0).tracks[4] = {masked_event(0, 0x20, {5}),
                                  masked_event(50, 0xC0, {control(0), 1})};
  const struct {
    const char* name;
    SongDescription song;
    std::optional<KitDescription> kit;
    std::vector<std::string> options;
  } cases[] = {
      {"cycling song", cycling_song(5), demo_kit(), {}},
      // Long enough for the wave lists to work channel by channel on threads of their own.
      {"long cycling song", cycling_song(17), demo_kit(), {}},
      {"cycling song, reduced and reordered", cycling_song(5), demo_kit(), {"-v", "-q", "-r"}},
      {"coupled channels", coupled, std::nullopt, {}},
      {"coupled channels, reduced", coupled, std::nullopt, {"-v70"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto threaded = prepared(c.song, c.kit, c.options);
    ASSERT_TRUE(run_conversion(*threaded).is_ok());
    const std::string module(threaded->output.data(),
                             threaded->output.data() + threaded->output.output_length());
    const auto in_turn = prepared(c.song, c.kit, c.options);
    EXPECT_EQ(module, one_after_the_other(*in_turn));
    EXPECT_EQ(threaded->kit.used, in_turn->kit.used);
  }
}

}  // namespace
}  // namespace convzbl::testing
