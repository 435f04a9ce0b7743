#pragma once
// The encoder of one noise segment. Codes of a noise part (no repeat pass, no tail sharing;
// every first byte has bit 0 clear):
//   0x04 n                  rest for n ticks (0 = 256)
//   (n + 1) x 4, n = 1..62  rest for n ticks
//   p x 8 + 0x02            noise period := p, p = 0..31                   1 tick
//   m x 8 + 0x06            marker m, m = 1..15                            0 ticks

#include <cstdint>

#include "common/status.h"
#include "compile/part_dictionary.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// A new segment starts where the noise macro was selected or restarted or an event set the
// noise value.
bool noise_cut(const SnapshotTables& ticks, uint32_t tick);

// The part of one segment, from the prepared snapshots. Fails with one line when the
// segment is longer than kSegmentTickLimit ticks or its codes exceed kSegmentByteLimit.
Status encode_noise_segment(const SnapshotTables& ticks, const Segment& segment, PartBytes& part);

}  // namespace convzbl
