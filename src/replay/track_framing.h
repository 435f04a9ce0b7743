#pragma once
// The framing every track reader shares: which event of a column takes effect in this tick,
// where its payload starts, and how far the read offset moves. What the payload means is up
// to the channel's decoders.

#include <cstdint>

#include "replay/replay_state.h"

namespace convzbl {

// Event header: bits 7-2 the row, bits 1-0 the form. 0xFF ends the track.
enum EventForm : uint8_t {
  kDelayedEvent = 0,
  kShortEvent = 1,
  kMaskedEvent = 2,
  kReservedEvent = 3
};

// The song file stores no bytes behind a reserved-form header, so how a reader treats it
// decides which bytes the rest of the column is read from.
enum class ReservedFormReading {
  kNeverTaken,  // the column stays on the event for the rest of the pattern
  kAsDelayed,   // the next two bytes are read as delay byte and field mask
};

using ShortDecoder = uint32_t (*)(ReplayContext& context, int ch, uint32_t track, uint32_t offset);
using MaskDecoder = uint32_t (*)(ReplayContext& context, int ch, uint32_t track,
                                 uint32_t field_offset, uint8_t field_mask);

// A channel kind's decoders. Each returns the offset behind the bytes it consumed.
struct TrackDecoder {
  ShortDecoder short_event;
  MaskDecoder masked_event;
  ReservedFormReading reserved_form;
  // The control track leaves a masked or delayed event with field mask 0 unread, which
  // holds the column on it until the next pattern.
  bool empty_mask_waits;
};

// read_track() past its check of the column's idle rows.
void read_waiting_track(ReplayContext& context, int column, int ch, const TrackDecoder& decoder);

// Takes at most one event of the column for channel ch in this tick.
inline void read_track(ReplayContext& context, int column, int ch, const TrackDecoder& decoder) {
  const ClockState& clock = context.state.clock;
  if (clock.current_row < clock.idle_until_row[column]) return;
  read_waiting_track(context, column, ch, decoder);
}

}  // namespace convzbl
