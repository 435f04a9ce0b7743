#pragma once
// Plays a song built by the test builder (with an optional kit) through the whole replay
// and keeps the snapshot tables with the whole live records of every tick, so SCC tests can
// check the channels tick by tick.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "replay/record_history.h"
#include "replay/replay.h"
#include "replay/snapshot_tables.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"
#include "song/song_model.h"
#include "support/song_fixture.h"

namespace convzbl::testing {

using namespace convzbl::demos;

// One pattern of `rows` rows at one tick per row: the song lasts exactly `rows` ticks.
inline SongDescription scc_song(int rows) {
  SongDescription song;
  song.speed = 0x11;
  song.stop_position = 0;
  song.loop_end_position = 0xFF;
  song.pattern(0).row_count = rows;
  for (int w = 0; w < kBankWaveforms; ++w) song.waveform(w) = ramp_waveform(w * 16 - 100, w + 1);
  return song;
}

struct SccRun {
  SongModel song;
  SampleKit kit;
  RunSettings settings;
  SnapshotTables ticks{256};
  RecordHistory history;

  const SccChannel& channel(uint32_t tick, int ch = 0) const {
    return history.scc_channel.at(tick)[ch];
  }
  const SccTickFlags& flags(uint32_t tick, int ch = 0) const {
    return history.scc_flags.at(tick)[ch];
  }
  const SccSampleTick& sample_tick(uint32_t tick, int ch = 0) const {
    return ticks.scc_sample_tick_log.at(tick, ch);
  }
  const SccSampleEvents& sample_events(uint32_t tick, int ch = 0) const {
    return history.scc_sample_events.at(tick)[ch];
  }
  const SccRegisters& registers(uint32_t tick) const { return history.scc_registers.at(tick); }
  uint32_t period(uint32_t tick, int ch = 0) const {
    const SccRegisters& r = registers(tick);
    return r.period[ch][0] | (uint32_t(r.period[ch][1]) << 8);
  }
  Waveform wave(uint32_t tick, int ch = 0) const {
    Waveform w{};
    for (int i = 0; i < kWaveBytes; ++i) w[i] = registers(tick).wave[ch][i];
    return w;
  }
};

// Builds, parses and plays; heap-allocated because the tables are large.
inline std::unique_ptr<SccRun> play_scc(const SongDescription& description,
                                        const std::optional<KitDescription>& kit = std::nullopt,
                                        const RunSettings& settings = RunSettings{}) {
  auto run = std::make_unique<SccRun>();
  run->settings = settings;
  EXPECT_TRUE(parse_into(description, run->song));
  if (kit) {
    EXPECT_TRUE(parse_kit_into(*kit, run->kit));
  }
  replay(run->song, run->kit, run->settings, run->ticks, &run->history);
  return run;
}

// Command bytes of an SCC event: effect kind e with sub-parameter h, control command h,
// instrument i.
constexpr uint8_t effect(int e, int h = 0) {
  return uint8_t(1 | (e << 1) | (h << 4));
}
constexpr uint8_t control(int h) {
  return effect(7, h);
}
constexpr uint8_t instrument(int i) {
  return uint8_t(i << 1);
}

inline Waveform bank_wave(const SongDescription& song, int w) {
  return song.waveforms.at(w);
}

}  // namespace convzbl::testing
