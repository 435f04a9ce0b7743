#pragma once
// The songs the benchmarks convert, shared with tools/make_bench_songs so their modules can be
// written to disk and compared between builds.
//
// busy_song: a long, busy song of `positions` positions of 1020 ticks (68 rows at speed 0xFF):
// five SCC channels with instruments whose wave macros run waveform effects, portamento and
// vibrato, a kit sample on channel 4 (it plays the demo kit), three PSG tone channels with
// slides, the noise and envelope channels, and a marker per position.
// reordering_song: 512 waveforms whose wave macros step through them in different orders, to
// keep the wave optimisation (-q) busy; 256 positions of 1020 ticks.
// cycling_song: the busy song's first two patterns in turn for `positions` positions, so a
// song of any length keeps its parts and waveforms few: what grows with it is the per-tick
// work alone. The whole-process table of the benchmarks converts these.

#include <cstdint>

#include "demos/song_builder.h"

namespace convzbl::testing {

using namespace convzbl::demos;

constexpr int kBusyPositions = 256;
// The trace report takes 161 bytes a tick: 90 positions of it still fit the output buffer.
constexpr int kTracedBusyPositions = 90;
constexpr uint32_t kBusyTicksPerPosition = 68 * 15;
constexpr int kReorderingPositions = 256;
constexpr uint32_t kReorderingTicksPerPosition = 1020;

SongDescription busy_song(int positions);
SongDescription cycling_song(int positions);
// The number of positions of a cycling song closest to `ticks` ticks (1 to 256).
int cycling_positions_for(uint32_t ticks);
SongDescription reordering_song();

}  // namespace convzbl::testing
