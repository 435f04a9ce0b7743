#pragma once
// The encoder of one tone segment, and the rules the part dictionary needs for this stream.
//
// Codes of a tone part (every first byte has bit 0 clear):
//   0x08 n                  rest for n ticks (0 = 256)
//   (n + 1) x 8, n = 1..30  rest for n ticks
//   v x 8 + 0x04            volume register := v, v = 0..16 (16 = envelope)       1 tick
//   x x 16 + 0x0E           mixer prefix: x bit 0 tone off, x bit 3 noise off     0 ticks
//   h x 16 + 0x06, low, v   period := h x 256 + low, volume register := v         1 tick
//   delta code, [d], [e]    period and volume changes, bit 3 = two ticks          1 or 2
//   0x02 n                  the previous delta code for n more ticks              n

#include <cstdint>

#include "common/status.h"
#include "compile/delta_repeats.h"
#include "compile/part_dictionary.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// A new segment starts where an instrument, note, note-offset, period-offset or volume
// macro event or a slide happened.
bool tone_cut(const SnapshotTables& ticks, int channel, uint32_t tick);

// Bytes of the tone code starting with first_byte, for tail sharing.
int tone_code_length(uint8_t first_byte);

// How the repeat pass reads the first-pass code starting with first_byte.
CodeShape tone_code_shape(uint8_t first_byte);

// The part of one segment, from the prepared snapshots. Fails with one line when the
// segment is longer than kSegmentTickLimit ticks or its codes exceed kSegmentByteLimit.
Status encode_tone_segment(const SnapshotTables& ticks, const ToneDeltas& deltas,
                           const Segment& segment, PartBytes& part);

}  // namespace convzbl
