#include "replay/track_framing.h"

#include <cstdint>

namespace convzbl {
namespace {

// The idle row of a column that holds no event it will take in this pattern.
constexpr uint32_t kNoEventDue = UINT32_MAX;

// A delayed event (or a reserved one read like it) at header offset o.
bool delayed_event_due(const ReplayContext& context, uint32_t track, uint32_t o,
                       uint32_t event_row) {
  const ClockState& clock = context.state.clock;
  if (event_row < clock.current_row) return true;  // its row has passed: the delay is moot
  if (event_row > clock.current_row) return false;
  // The accumulator runs 0..199 per row and the delay counts hundredths of a row.
  return context.song.track_byte(track, o + 1) <= clock.tick_accumulator / 2;
}

}  // namespace

void read_waiting_track(ReplayContext& context, int column, int ch, const TrackDecoder& decoder) {
  ClockState& clock = context.state.clock;
  uint32_t& idle_until = clock.idle_until_row[column];
  const uint32_t track = context.song.patterns[clock.current_pattern].track[column];
  if (track == 0) {
    idle_until = kNoEventDue;
    return;
  }
  const uint32_t o = clock.read_offset[column];
  const uint8_t h = context.song.track_byte(track, o);
  if (h == 0xFF) {
    idle_until = kNoEventDue;
    return;
  }

  const uint32_t event_row = h >> 2;
  uint8_t form = h & 3;
  if (form == kReservedEvent) {
    if (decoder.reserved_form == ReservedFormReading::kNeverTaken) {
      idle_until = kNoEventDue;
      return;
    }
    form = kDelayedEvent;
  }
  // No form of event is taken before its row.
  if (event_row > clock.current_row) {
    idle_until = event_row;
    return;
  }

  uint32_t next = o;
  if (form == kShortEvent) {
    next = decoder.short_event(context, ch, track, o + 1);
  } else {
    const bool delayed = form == kDelayedEvent;
    if (delayed && !delayed_event_due(context, track, o, event_row)) return;
    const uint32_t mask_offset = delayed ? o + 2 : o + 1;
    const uint8_t mask = context.song.track_byte(track, mask_offset);
    if (mask == 0 && decoder.empty_mask_waits) {
      idle_until = kNoEventDue;
      return;
    }
    next = decoder.masked_event(context, ch, track, mask_offset + 1, mask);
  }
  clock.read_offset[column] = next;
  idle_until = 0;
}

}  // namespace convzbl
