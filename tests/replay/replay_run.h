#pragma once
// Plays a song made with the test builder through the whole replay and keeps the snapshot
// tables with the whole live records of every tick, so tests can read the clock and the PSG
// channels back tick by tick.

#include <gtest/gtest.h>

#include <memory>

#include "demos/song_builder.h"
#include "replay/record_history.h"
#include "replay/replay.h"
#include "replay/snapshot_tables.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"
#include "song/song_model.h"
#include "song/song_parser.h"

namespace convzbl::testing {

using namespace convzbl::demos;

// Columns of the driven PSG side.
constexpr int kToneColumn = 5;  // channel A; B and C follow
constexpr int kNoiseTrack = 8;
constexpr int kAmTrack = 9;
constexpr int kControlTrack = 19;

// One pattern of `rows` rows at one tick per row that stops after position 0, so the song
// lasts exactly `rows` ticks. Volume macro entry 0 holds level 15, so every tone channel
// with a note and volume 15 plays at level 15.
inline SongDescription psg_song(int rows) {
  SongDescription song;
  song.speed = 0x11;
  song.stop_position = 0;
  song.loop_end_position = 0xFF;
  song.pattern(0).row_count = rows;
  song.macro(7, 0) = byte_macro({15 << 1}, 0xFF);
  return song;
}

struct ReplayRun {
  explicit ReplayRun(uint32_t capacity) : ticks(capacity) {}

  SongModel song;
  SampleKit kit;
  RunSettings settings;
  SnapshotTables ticks;
  RecordHistory history;

  const PsgChannel& tone(uint32_t t, int ch = 0) const { return history.psg_channel.at(t)[ch]; }
  const PsgTickFlags& tone_flags(uint32_t t, int ch = 0) const {
    return history.psg_flags.at(t)[ch];
  }
  const NoiseChannel& noise(uint32_t t) const { return history.noise.at(t)[0]; }
  const AmChannel& am(uint32_t t) const { return history.am.at(t)[0]; }
  const PsgAuxFlags& aux(uint32_t t) const { return ticks.psg_aux_flags_log.at(t); }
  uint8_t reg(uint32_t t, int r, int bank = 0) const {
    return history.psg_registers.at(t).bank[bank][r];
  }
  uint32_t tone_period(uint32_t t, int ch = 0) const {
    return reg(t, 2 * ch) | (uint32_t(reg(t, 2 * ch + 1)) << 8);
  }
  uint32_t envelope_period(uint32_t t) const { return reg(t, 11) | (uint32_t(reg(t, 12)) << 8); }

  // Ticks in which channel ch of the PSG took a note byte.
  std::vector<uint32_t> note_ticks(int ch = 0) const {
    std::vector<uint32_t> found;
    for (uint32_t t = 0; t < ticks.tick_count; ++t) {
      if (tone_flags(t, ch).note_taken) found.push_back(t);
    }
    return found;
  }
};

// Builds, parses and plays; heap-allocated because the song model and the tables are large.
inline std::unique_ptr<ReplayRun> play(const SongDescription& description,
                                       uint32_t capacity = 512) {
  auto run = std::make_unique<ReplayRun>(capacity);
  const Bytes file = build_song(description);
  SongVerdict verdict = SongVerdict::rejected;
  const Status parsed = parse_song(file, run->song, verdict);
  EXPECT_TRUE(parsed.is_ok()) << parsed.message();
  EXPECT_EQ(verdict, SongVerdict::accepted);
  replay(run->song, run->kit, run->settings, run->ticks, &run->history);
  return run;
}

}  // namespace convzbl::testing
