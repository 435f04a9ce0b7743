/*
 * Replays small songs and checks the tables the replay fills tick by tick. One test has the same
 * replay also keep a history of the live records and compares the two, another looks for the reset
 * values before a note arrives, and the last two measure replay() itself by its allocations and by
 * the growth of resident memory. In those two the song is built and parsed first, so that only the
 * replay lies between the start and the end of the measurement.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "demos/demo_song.h"
#include "replay/replay_run.h"
#include "support/allocation_counter.h"
#include "support/bench_songs.h"
#include "support/song_fixture.h"
#include "support/system_probe.h"

namespace convzbl::testing {

using namespace convzbl::demos;
namespace {

// Every logged value equals the field of the live record it was taken from, tick by tick, on
// a song that keeps all channels, macros, slides, waveform effects and samples busy.
TEST(SnapshotRecording, LogsKeepTheLiveRecordsFieldsTheStagesRead) {
  SongDescription description = cycling_song(2);
  auto run = std::make_unique<ReplayRun>(2 * kBusyTicksPerPosition);
  ASSERT_TRUE(parse_into(description, run->song));
  ASSERT_TRUE(parse_kit_into(demo_kit(), run->kit));
  // The last argument makes the replay keep the live records beside the tables, so both sides of
  // the comparison come from one run.
  replay(run->song, run->kit, run->settings, run->ticks, &run->history);
  const SnapshotTables& ticks = run->ticks;
  const RecordHistory& live = run->history;
  // These two are fatal because the loop below indexes the tables and the history by the same
  // tick; with unequal lengths it would read past an end.
  ASSERT_EQ(ticks.tick_count, 2 * kBusyTicksPerPosition);
  ASSERT_EQ(live.scc_channel.size(), ticks.tick_count);
  // Equality would also hold on a song in which nothing happens. These three note whether a
  // waveform or a mixer mode changed between two ticks and whether a sample started.
  bool waves_change = false, mixers_change = false, samples_start = false;
  for (uint32_t t = 0; t < ticks.tick_count; ++t) {
    for (int k = 0; k < kSccChannels; ++k) {
      const SccChannel& c = live.scc_channel[t][k];
      EXPECT_EQ(ticks.scc_channel_log.at(t, k).wave_macro, c.wave_macro) << t;
      EXPECT_EQ(ticks.scc_channel_log.at(t, k).wave_speed, c.wave_speed) << t;
      EXPECT_EQ(ticks.scc_channel_log.at(t, k).note, c.note) << t;
      const SccTickFlags& f = live.scc_flags[t][k];
      const SccTickFlagBits& bits = ticks.scc_tick_flags_log.at(t, k);
      EXPECT_EQ(bits.wave_macro_started, f.wave_macro_started) << t;
      EXPECT_EQ(bits.note_set, f.note_set) << t;
      EXPECT_EQ(bits.arp_restarted, f.arp_restarted) << t;
      EXPECT_EQ(bits.bend_restarted, f.bend_restarted) << t;
      EXPECT_EQ(bits.vol_macro_restarted, f.vol_macro_restarted) << t;
      EXPECT_EQ(bits.slide_set, f.slide_set) << t;
      EXPECT_EQ(bits.wave_loaded, f.wave_loaded) << t;
      EXPECT_EQ(bits.fx_params_set, f.fx_params_set) << t;
      const SccSampleEvents& e = live.scc_sample_events[t][k];
      const SccSampleEventBits& events = ticks.scc_sample_events_log.at(t, k);
      EXPECT_EQ(events.started, e.started) << t;
      EXPECT_EQ(events.stopped, e.stopped) << t;
      EXPECT_EQ(events.kind_changed, e.kind_changed) << t;
      EXPECT_EQ(events.speed_set, e.speed_set) << t;
      samples_start |= e.started != 0;
      const SccRegisters& image = live.scc_registers[t];
      EXPECT_EQ(0, std::memcmp(ticks.scc_wave(t, k), image.wave[k], 32)) << t;
      EXPECT_EQ(ticks.scc_registers_log.at(t).volume[k], image.volume[k]) << t;
      EXPECT_EQ(ticks.scc_registers_log.at(t).period[k][0], image.period[k][0]) << t;
      EXPECT_EQ(ticks.scc_registers_log.at(t).period[k][1], image.period[k][1]) << t;
      // Tick 0 has no tick before it, and t - 1 would wrap round in an unsigned type. Any non-zero
      // memcmp result sets the flag.
      if (t > 0) waves_change |= std::memcmp(ticks.scc_wave(t, k), ticks.scc_wave(t - 1, k), 32);
    }
    EXPECT_EQ(ticks.scc_registers_log.at(t).enable, live.scc_registers[t].enable) << t;
    // The image put together again from the logs must equal the live one in every byte, not just
    // in the fields compared above.
    const SccRegisters image = ticks.scc_registers_image(t);
    EXPECT_EQ(0, std::memcmp(&image, &live.scc_registers[t], sizeof(image))) << t;
    for (int k = 0; k < kToneChannels; ++k) {
      const PsgChannel& c = live.psg_channel[t][k];
      EXPECT_EQ(ticks.psg_channel_log.at(t, k).mixer_mode, c.mixer_mode) << t;
      EXPECT_EQ(ticks.psg_channel_log.at(t, k).note, c.note) << t;
      if (t > 0) mixers_change |= c.mixer_mode != live.psg_channel[t - 1][k].mixer_mode;
      const PsgTickFlags& f = live.psg_flags[t][k];
      const PsgTickFlagBits& bits = ticks.psg_tick_flags_log.at(t, k);
      EXPECT_EQ(bits.ins_macro_restarted, f.ins_macro_restarted) << t;
      EXPECT_EQ(bits.note_taken, f.note_taken) << t;
      EXPECT_EQ(bits.arp_restarted, f.arp_restarted) << t;
      EXPECT_EQ(bits.bend_restarted, f.bend_restarted) << t;
      EXPECT_EQ(bits.vol_macro_restarted, f.vol_macro_restarted) << t;
      EXPECT_EQ(bits.slide_set, f.slide_set) << t;
    }
    // Bank 0 is compared twice over 16 bytes: here as logged, then through the rebuilt image.
    EXPECT_EQ(0,
              std::memcmp(ticks.psg_registers_log.at(t).bank[0], live.psg_registers[t].bank[0], 16))
        << t;
    EXPECT_EQ(0,
              std::memcmp(ticks.psg_registers_image(t).bank[0], live.psg_registers[t].bank[0], 16))
        << t;
  }
  // The song exercises what is compared.
  EXPECT_TRUE(waves_change);
  EXPECT_TRUE(mixers_change);
  EXPECT_TRUE(samples_start);
}

TEST(SnapshotRecording, RecordsTheStateAfterEachTickAndTheResetValues) {
  SongDescription song = psg_song(3);
  song.pattern(0).tracks[kToneColumn] = {short_event(1, 0x31)};
  auto run = play(song);
  ASSERT_EQ(run->ticks.tick_count, 3u);
  // Tick 0 shows the reset state: the note arrives in tick 1.
  EXPECT_EQ(run->tone(0).note, 0u);
  // The record holds the event's note byte doubled: 2 * 0x31 = 0x62.
  EXPECT_EQ(run->tone(1).note, 0x62u);
  for (uint32_t t = 0; t < 3; ++t) {
    const SccControlRegisters& regs = run->ticks.scc_registers_log.at(t);
    EXPECT_EQ(regs.enable, 0x1F) << t;
    for (int ch = 0; ch < kSccChannels; ++ch) {
      EXPECT_EQ(run->ticks.scc_channel_log.at(t, ch).wave_speed, 1u) << t;
    }
  }
}

// The tables are reserved before the replay, which allocates nothing itself.
TEST(SnapshotRecording, ReplayAllocatesNothing) {
  if (!AllocationCounter::available()) GTEST_SKIP() << "the sanitizer's runtime owns new";
  // Gives the number of allocations during one replay of a song with this many rows. The counter
  // is created after the run and the parsed song, so their own allocations stay out of the count.
  // Two lengths are tried, 16 and 64 rows, so that a cost growing with the song would show.
  const auto allocations_for = [](uint32_t rows) {
    SongDescription song = psg_song(rows);
    song.pattern(0).tracks[kToneColumn] = {short_event(0, 0x31),
                                           masked_event(8, 0x14, {0x32, 0x19})};
    song.pattern(0).tracks[kNoiseTrack] = {masked_event(0, 0x40, {0x05})};
    song.pattern(0).tracks[kControlTrack] = {short_event(2, 0x03)};
    // Room for 256 ticks covers both songs, as each row takes one tick here.
    ReplayRun run(256);
    SongVerdict verdict = SongVerdict::rejected;
    EXPECT_TRUE(parse_song(build_song(song), run.song, verdict).is_ok());
    AllocationCounter counter;
    replay(run.song, run.kit, run.settings, run.ticks);
    EXPECT_EQ(run.ticks.tick_count, rows);
    return counter.count();
  };
  EXPECT_EQ(allocations_for(16), 0u);
  EXPECT_EQ(allocations_for(64), 0u);
}

// The tables for the full tick limit take about 27 MB of address space and their waveform
// pools 80 MB more; a short song may only make the pages of its own ticks resident.
TEST(SnapshotRecording, ShortSongKeepsFullSizeTablesUntouched) {
  SongDescription song = psg_song(250);
  song.speed = 0x44;  // 250 rows of 4 ticks
  song.pattern(0).tracks[kToneColumn] = {short_event(0, 0x31)};
  auto run = std::make_unique<ReplayRun>(kTickLimit);
  SongVerdict verdict = SongVerdict::rejected;
  ASSERT_TRUE(parse_song(build_song(song), run->song, verdict).is_ok());
  // Read only after the run is built and the song parsed, so pages touched by those steps are not
  // charged to the replay.
  const std::size_t before = resident_bytes();
  replay(run->song, run->kit, run->settings, run->ticks);
  const std::size_t after = resident_bytes();
  ASSERT_EQ(run->ticks.tick_count, 1000u);
  // 1000 ticks of 104 bytes and a few waveforms, plus a page or two per log.
  EXPECT_LT(after - before, std::size_t(1) << 20) << (after - before);
}

}  // namespace
}  // namespace convzbl::testing
