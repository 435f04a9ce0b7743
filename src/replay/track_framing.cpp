#include "replay/track_framing.h"

namespace convzbl {
namespace {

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

void read_track(ReplayContext& context, int column, int ch, const TrackDecoder& decoder) {
  ClockState& clock = context.state.clock;
  const uint32_t track = context.song.patterns[clock.current_pattern].track[column];
  if (track == 0) return;
  const uint32_t o = clock.read_offset[column];
  const uint8_t h = context.song.track_byte(track, o);
  if (h == 0xFF) return;

  const uint32_t event_row = h >> 2;
  uint8_t form = h & 3;
  if (form == kReservedEvent) {
    if (decoder.reserved_form == ReservedFormReading::kNeverTaken) return;
    form = kDelayedEvent;
  }

  uint32_t next = o;
  if (form == kShortEvent) {
    if (event_row > clock.current_row) return;
    next = decoder.short_event(context, ch, track, o + 1);
  } else {
    const bool delayed = form == kDelayedEvent;
    if (delayed ? !delayed_event_due(context, track, o, event_row)
                : event_row > clock.current_row) {
      return;
    }
    const uint32_t mask_offset = delayed ? o + 2 : o + 1;
    const uint8_t mask = context.song.track_byte(track, mask_offset);
    if (mask == 0 && decoder.empty_mask_waits) return;
    next = decoder.masked_event(context, ch, track, mask_offset + 1, mask);
  }
  clock.read_offset[column] = next;
}

}  // namespace convzbl
