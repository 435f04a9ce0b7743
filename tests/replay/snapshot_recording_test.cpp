#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#include "replay/replay_run.h"
#include "support/allocation_counter.h"

namespace convzbl::testing {
namespace {

template <typename Log>
std::ptrdiff_t tick_stride(const Log& log) {
  return reinterpret_cast<const char*>(&log.at(1)) - reinterpret_cast<const char*>(&log.at(0));
}

TEST(SnapshotRecording, LogsAreTickMajorWithTheRecordSizesOfATick) {
  SnapshotTables ticks(4);
  const std::ptrdiff_t strides[] = {
      tick_stride(ticks.position_start_log),    tick_stride(ticks.marker_flag_log),
      tick_stride(ticks.marker_value_log),      tick_stride(ticks.scc_channel_log),
      tick_stride(ticks.scc_tick_flags_log),    tick_stride(ticks.scc_sample_tick_log),
      tick_stride(ticks.scc_sample_events_log), tick_stride(ticks.psg_channel_log),
      tick_stride(ticks.psg_tick_flags_log),    tick_stride(ticks.noise_channel_log),
      tick_stride(ticks.am_channel_log),        tick_stride(ticks.psg_aux_flags_log),
      tick_stride(ticks.scc_registers_log),     tick_stride(ticks.psg_registers_log)};
  const std::ptrdiff_t expected[] = {1,      1,     1,      5 * 88, 5 * 10, 5 * 2, 5 * 4,
                                     6 * 72, 6 * 9, 2 * 16, 2 * 16, 2 * 5,  176,   32};
  std::ptrdiff_t total = 0;
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(strides[i], expected[i]) << "log " << i;
    total += strides[i];
  }
  EXPECT_EQ(total, 1291);
}

TEST(SnapshotRecording, RecordsTheStateAfterEachTickAndTheResetValues) {
  SongDescription song = psg_song(3);
  song.pattern(0).tracks[kToneColumn] = {short_event(1, 0x31)};
  auto run = play(song);
  ASSERT_EQ(run->ticks.tick_count, 3u);
  // Tick 0 shows the reset state: the note arrives in tick 1.
  EXPECT_EQ(run->tone(0).note, 0u);
  EXPECT_EQ(run->tone(1).note, 0x62u);
  for (uint32_t t = 0; t < 3; ++t) {
    const SccRegisters& regs = run->ticks.scc_registers_log.at(t);
    EXPECT_EQ(regs.enable, 0x1F) << t;
    for (int ch = 0; ch < kSccChannels; ++ch) {
      EXPECT_EQ(run->ticks.scc_channel_log.at(t, ch).wave_speed, 1u) << t;
    }
  }
}

TEST(SnapshotRecording, ReplayAllocatesNothing) {
  SongDescription song = psg_song(64);
  song.pattern(0).tracks[kToneColumn] = {short_event(0, 0x31), masked_event(8, 0x14, {0x32, 0x19})};
  song.pattern(0).tracks[kNoiseTrack] = {masked_event(0, 0x40, {0x05})};
  song.pattern(0).tracks[kControlTrack] = {short_event(2, 0x03)};
  ReplayRun run(256);
  SongVerdict verdict = SongVerdict::rejected;
  ASSERT_TRUE(parse_song(build_song(song), run.song, verdict).is_ok());
  AllocationCounter counter;
  replay(run.song, run.kit, run.settings, run.ticks);
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_EQ(run.ticks.tick_count, 64u);
}

std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

// The tables for the full tick limit take about 338 MB of address space; a short song may
// only make the pages of its own ticks resident.
TEST(SnapshotRecording, ShortSongKeepsFullSizeTablesUntouched) {
  SongDescription song = psg_song(250);
  song.speed = 0x44;  // 250 rows of 4 ticks
  song.pattern(0).tracks[kToneColumn] = {short_event(0, 0x31)};
  auto run = std::make_unique<ReplayRun>(kTickLimit);
  SongVerdict verdict = SongVerdict::rejected;
  ASSERT_TRUE(parse_song(build_song(song), run->song, verdict).is_ok());
  const std::size_t before = resident_bytes();
  replay(run->song, run->kit, run->settings, run->ticks);
  const std::size_t after = resident_bytes();
  ASSERT_EQ(run->ticks.tick_count, 1000u);
  // 1000 ticks of 1291 bytes, plus a page or two per log.
  EXPECT_LT(after - before, std::size_t(4) << 20) << (after - before);
}

}  // namespace
}  // namespace convzbl::testing
