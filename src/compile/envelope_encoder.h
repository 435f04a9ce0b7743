#pragma once
// The encoder of one envelope segment, and the rules the part dictionary needs for this
// stream. Codes of an envelope part (every first byte has bit 0 clear):
//   0x04 n                       rest for n ticks (0 = 256)
//   (n + 1) x 4, n = 1..62       rest for n ticks
//   s x 32 + 0x16                write shape s (0..7)                                 1 tick
//   s x 32 + 0x1E, low, high     write shape s, period := low + 256 x high            1 tick
//   0x0E, low, high              period := low + 256 x high                           1 tick
//   delta code, [d], [shape]     period change as F; V = 0 no shape write, 1 the same
//                                shape again, 3 the shape byte that follows; bit 3 =
//                                two ticks                                            1 or 2
//   0x02 n                       the previous delta code for n more ticks             n

#include <cstdint>

#include "common/status.h"
#include "compile/delta_repeats.h"
#include "compile/part_dictionary.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// A new segment starts where the envelope macro was selected or restarted or an event set
// the envelope value.
bool envelope_cut(const SnapshotTables& ticks, uint32_t tick);

// Bytes of the envelope code starting with first_byte, for tail sharing.
int envelope_code_length(uint8_t first_byte);

// How the repeat pass reads the first-pass code starting with first_byte: only delta codes
// without a shape write absorb repeats.
CodeShape envelope_code_shape(uint8_t first_byte);

// The part of one segment, from the prepared snapshots. Fails with one line when the
// segment is longer than kSegmentTickLimit ticks or its codes exceed kSegmentByteLimit.
Status encode_envelope_segment(const SnapshotTables& ticks, const EnvelopeDeltas& deltas,
                               const Segment& segment, PartBytes& part);

}  // namespace convzbl
