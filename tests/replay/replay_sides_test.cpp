// Unwatched, the replay plays the PSG side and groups of SCC channels on threads of their
// own, and plays the SCC side again whole once a channel couples the channels; watched, it
// plays every channel in one pass. Either way every log must hold the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "demos/demo_song.h"
#include "replay/replay.h"
#include "replay/scc/scc_replay_run.h"
#include "support/bench_songs.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

struct Replayed {
  SongModel song;
  SampleKit kit;
  RunSettings settings;
  SnapshotTables ticks;
};

struct Unwatching : TickObserver {
  void tick_recorded(const ReplayState&, uint32_t) override {}
};

std::unique_ptr<Replayed> replayed(const SongDescription& description,
                                   const std::optional<KitDescription>& kit, bool watched) {
  auto run = std::make_unique<Replayed>();
  EXPECT_TRUE(parse_into(description, run->song));
  if (kit) {
    EXPECT_TRUE(parse_kit_into(*kit, run->kit));
  }
  Unwatching observer;
  replay(run->song, run->kit, run->settings, run->ticks, watched ? &observer : nullptr);
  return run;
}

// Entries 0..entries-1 of tick t hold the same bytes in both logs.
template <typename Log>
bool same_tick(const Log& a, const Log& b, uint32_t t, int entries) {
  for (int i = 0; i < entries; ++i) {
    if (std::memcmp(&a.at(t, i), &b.at(t, i), sizeof(a.at(t, i))) != 0) return false;
  }
  return true;
}

void expect_same_logs(const SnapshotTables& a, const SnapshotTables& b) {
  ASSERT_EQ(a.tick_count, b.tick_count);
  for (uint32_t t = 0; t < a.tick_count; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(a.position_start_log.at(t), b.position_start_log.at(t));
    EXPECT_EQ(a.marker_flag_log.at(t), b.marker_flag_log.at(t));
    EXPECT_EQ(a.marker_value_log.at(t), b.marker_value_log.at(t));
    EXPECT_TRUE(same_tick(a.scc_channel_log, b.scc_channel_log, t, kSccChannels));
    EXPECT_TRUE(same_tick(a.scc_tick_flags_log, b.scc_tick_flags_log, t, kSccChannels));
    EXPECT_TRUE(same_tick(a.scc_sample_tick_log, b.scc_sample_tick_log, t, kSccChannels));
    EXPECT_TRUE(same_tick(a.scc_sample_events_log, b.scc_sample_events_log, t, kSccChannels));
    EXPECT_TRUE(same_tick(a.scc_registers_log, b.scc_registers_log, t, 1));
    for (int ch = 0; ch < kSccChannels; ++ch) {
      EXPECT_EQ(std::memcmp(a.scc_wave(t, ch), b.scc_wave(t, ch), kWaveBytes), 0) << ch;
    }
    EXPECT_TRUE(same_tick(a.psg_channel_log, b.psg_channel_log, t, kToneChannels));
    EXPECT_TRUE(same_tick(a.psg_tick_flags_log, b.psg_tick_flags_log, t, kToneChannels));
    EXPECT_TRUE(same_tick(a.psg_aux_flags_log, b.psg_aux_flags_log, t, 1));
    EXPECT_TRUE(same_tick(a.psg_registers_log, b.psg_registers_log, t, 1));
  }
}

// Channel 0 and channel 4 take different waveforms, so a group that played the other
// group's channel by mistake would show.
SongDescription two_waveform_song(int rows) {
  SongDescription song = scc_song(rows);
  song.pattern(0).tracks[0] = {masked_event(0, 0x20, {2})};
  song.pattern(0).tracks[4] = {masked_event(0, 0x20, {5})};
  return song;
}

struct SideCase {
  const char* name;
  SongDescription song;
  std::optional<KitDescription> kit;
  bool couples = true;
};

// Songs whose channels never couple, couple late, couple across groups and couple at once.
std::vector<SideCase> side_cases() {
  SongDescription late_link = two_waveform_song(64);
  late_link.pattern(0).tracks[4].push_back(masked_event(50, 0xC0, {control(0), 1}));
  late_link.pattern(0).tracks[3] = {masked_event(52, 0x20, {7})};

  // Channel 0 stores its waveform, a copy of bank waveform 3, as waveform 16; channel 3 of
  // the other group then loads waveform 16.
  SongDescription stored = two_waveform_song(64);
  stored.pattern(0).tracks[0] = {masked_event(0, 0xE0, {effect(1), 0x00, 0x03}),
                                 masked_event(30, 0x80, {control(6)})};
  stored.pattern(0).tracks[3] = {masked_event(10, 0x20, {16}), masked_event(31, 0x20, {16})};

  SongDescription linked_from_the_start = scc_song(4);
  auto& tracks = linked_from_the_start.pattern(0).tracks;
  tracks[0] = {masked_event(0, 0x20, {3}), masked_event(3, 0x20, {2})};
  tracks[1] = {masked_event(0, 0xC0, {control(0), 1}), masked_event(2, 0x20, {5})};
  tracks[3] = {masked_event(0, 0xC0, {control(0), 5})};

  return {
      {"independent channels with samples", cycling_song(1), demo_kit(), false},
      {"a link made late", late_link, std::nullopt},
      {"waveform 16 stored by one group, loaded by the other", stored, std::nullopt},
      {"links from the first tick", linked_from_the_start, std::nullopt},
  };
}

TEST(ReplaySides, PlayedApartOrTogetherTheLogsAreTheSame) {
  for (const SideCase& c : side_cases()) {
    SCOPED_TRACE(c.name);
    const auto together = replayed(c.song, c.kit, true);
    const auto apart = replayed(c.song, c.kit, false);
    ASSERT_GT(together->ticks.tick_count, 0u);
    expect_same_logs(together->ticks, apart->ticks);
  }
}

// What a channel's logs hold over ticks [0, played), folded into one number.
uint64_t channel_digest(const SnapshotTables& ticks, int ch, uint32_t played) {
  uint64_t h = played;
  for (uint32_t t = 0; t < played; ++t) {
    const SccChannelTick& c = ticks.scc_channel_log.at(t, ch);
    h = h * 1000003 + c.note + 256u * c.wave_macro;
    for (int i = 0; i < kWaveBytes; ++i) h = h * 31 + ticks.scc_wave(t, ch)[i];
  }
  return h;
}

// Work started on a channel as soon as it is done sees what the replay finally leaves, also
// when the side is played again whole.
TEST(ReplaySides, EveryChannelIsReportedDoneWithItsFinalTicks) {
  for (const SideCase& c : side_cases()) {
    SCOPED_TRACE(c.name);
    auto run = std::make_unique<Replayed>();
    ASSERT_TRUE(parse_into(c.song, run->song));
    if (c.kit) {
      ASSERT_TRUE(parse_kit_into(*c.kit, run->kit));
    }
    std::array<uint64_t, kSccChannels> seen{};
    // calls[round][channel]; a channel's calls come from one thread at a time.
    std::array<std::array<int, kSccChannels>, 2> calls{};
    const ChannelDone done = [&](int ch, uint32_t played, ChannelRound round) {
      seen[std::size_t(ch)] = channel_digest(run->ticks, ch, played);
      ++calls[std::size_t(round)][std::size_t(ch)];
    };
    const uint32_t played =
        replay_side(run->song, run->kit, run->settings, run->ticks, ReplaySide::scc, done);
    for (int ch = 0; ch < kSccChannels; ++ch) {
      EXPECT_EQ(seen[std::size_t(ch)], channel_digest(run->ticks, ch, played)) << ch;
    }
    // The round that stands reports every channel once; a round given up reports fewer.
    const auto reported = [&](ChannelRound round) {
      const auto& n = calls[std::size_t(round)];
      return std::count(n.begin(), n.end(), 1);
    };
    const bool whole = reported(ChannelRound::whole) != 0;
    EXPECT_EQ(whole, c.couples) << "the side is played again whole only when channels couple";
    EXPECT_EQ(reported(whole ? ChannelRound::whole : ChannelRound::apart), kSccChannels);
    if (whole) {
      EXPECT_LT(reported(ChannelRound::apart), kSccChannels);
    }
  }
}

}  // namespace
}  // namespace convzbl::testing
