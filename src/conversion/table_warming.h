#pragma once
// The SCC side's replay and stages are the longest chain of a conversion, and a long song
// spent a fifth of that chain in the kernel, which hands out and clears the pages its tables
// fill. Those pages are mapped here instead, on another thread, just ahead of their writers:
// the SCC logs in the order the replay fills them, then the SCC deltas, then, while the
// replay runs, the waveform pools a little ahead of their fill. The logs and deltas are
// mapped for exactly the ticks the song plays; the pools at most kPoolEntriesAhead entries
// (or one 2 MB page) past their end, so memory still follows the song's length. A song
// shorter than kTicksWorthWarming is left to fault its pages in itself: its replay is over
// before the mapping would pay for the thread's share of the mapping lock and the cores.

#include <atomic>

#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "compile/waves/wave_tables.h"
#include "output/output_buffer.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// For a song of `count` ticks. Follows the pools until `replayed` is set, and not at all
// without follow_pools (on the replay's own thread, when no other could start).
// Measured: 10,200 ticks ran 0.4 ms faster without the mapping, 99,960 ticks alike, and
// 261,120 ticks 5 ms slower.
constexpr uint32_t kTicksWorthWarming = 65536;

void warm_scc_tables(SnapshotTables& ticks, SccDeltas& deltas, uint32_t count,
                     const std::atomic<bool>& replayed, bool follow_pools);

// A shorter song's stages after the replay took a fault for every page they wrote, a few
// hundred in all and a good part of a millisecond on the longest chain: the deltas, the
// streams' segments, parts and lists, the wave lists, and the module text. The clock's thread has
// nothing to do once the positions are split, and maps those pages ahead, in the order the stages
// come to them: the deltas for exactly the song's ticks, the rest for what a song of that
// length typically fills (the figures below), so memory still follows the song's length.
struct StageTables {
  SccDeltas& scc_deltas;
  ToneDeltas& tone_deltas;
  EnvelopeDeltas& envelope_deltas;
  StreamTables& scc;
  StreamTables& tone;
  WaveTables& waves;
  int32_t positions;  // the song's, as split
  OutputBuffer& output;
};
// Measured on busy songs, and taken a little higher: a segment every 10 ticks or so in each
// stream, 3 bytes of SCC parts and 1 of tone parts a tick, and 9 bytes of module text a tick
// at 10,000 ticks.
constexpr uint32_t kTicksPerSegment = 8;
constexpr uint32_t kSccPartBytesPerTick = 4;
constexpr uint32_t kTonePartBytesPerTick = 1;
constexpr uint32_t kModuleBytesPerTick = 10;
constexpr uint32_t kLeastModuleBytes = 64 << 10;

// Below this many ticks the stages come to the pages about as soon as they are mapped, and
// the thread's share of the cores costs more than it saves. Measured, whole process:
// 3,060 ticks 0.3 ms slower with the mapping, 5,100 alike, 10,200 0.3 ms and 34,680 1.2 ms
// faster.
constexpr uint32_t kTicksWorthStageWarming = 8192;

// For a song of `count` ticks; does nothing below kTicksWorthStageWarming ticks, nor from
// kTicksWorthWarming on.
void warm_stage_tables(const StageTables& tables, uint32_t count);

}  // namespace convzbl
