#pragma once
// The SCC part encoder: the period, volume and sample commands of one channel over the ticks
// of one segment become a part. A first pass classifies each tick and writes its codes; a
// second pass folds repeated delta codes. Reads the snapshots as the SCC preparation left
// them (held periods, deltas).

#include <array>
#include <cstdint>

#include "common/status.h"
#include "compile/delta_repeats.h"
#include "compile/part_dictionary.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Work arrays of one segment, kept by the caller so that encoding allocates nothing.
struct SccEncoderWork {
  std::array<int32_t, kSegmentTickLimit> items{};
  PartBytes first_pass;
};

// Tick item bits: the tick code, the sample command, the kind change.
constexpr int32_t kSccTickRest = 0;
constexpr int32_t kSccTickVolume = 1;
constexpr int32_t kSccTickFull = 2;
constexpr int32_t kSccTickDelta = 3;
constexpr int32_t kSccSampleStart = 1;
constexpr int32_t kSccSampleStop = 2;
constexpr int32_t kSccSampleSpeed = 3;
constexpr int32_t kSccKindChangedBit = 16;

// The tick item of channel at tick.
int32_t scc_tick_item(const SnapshotTables& ticks, const SccDeltas& deltas, int channel,
                      uint32_t tick);

// Index 0..8 of a one-bit speed mask; values with more than one bit count as 1.
int scc_speed_index(uint32_t wave_speed);

// A new segment starts when a note, an arpeggio, a bend, a volume macro or a slide is set.
bool scc_cut(const SnapshotTables& ticks, int channel, uint32_t tick);

// Bytes of the SCC code that starts with first_byte, for tail sharing.
int scc_code_length(uint8_t first_byte);

// How the repeat pass reads an SCC code.
CodeShape scc_code_shape(uint8_t first_byte);

// Encodes the segment into part (which must start empty). Fails for a segment over
// kSegmentTickLimit ticks or codes over kSegmentByteLimit bytes.
Status encode_scc_segment(const SnapshotTables& ticks, const SccDeltas& deltas,
                          const Segment& segment, SccEncoderWork& work, PartBytes& part);

}  // namespace convzbl
