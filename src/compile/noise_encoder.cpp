/*
 * Encodes one segment of noise periods and markers in two walks. The first gives each tick an item
 * telling whether its period must be written and whether a marker precedes it; the second turns
 * the items into codes and merges the quiet ticks into rests. The snapshots must hold their
 * prepared periods by then, since both walks read them.
 */
#include "compile/noise_encoder.h"

#include <array>
#include <string>

#include "compile/psg_codes.h"

namespace convzbl {
namespace {

constexpr int kNoisePeriodRegister = 6;
// Tick item: bit 0 the period changes, bit 2 a marker comes first.
constexpr uint8_t kPeriodChange = 1;
constexpr uint8_t kMarkerBit = 4;

std::string segment_name(const Segment& segment) {
  return "PSG noise stream: the part at tick " + std::to_string(segment.first_tick);
}

}  // namespace

bool noise_cut(const SnapshotTables& ticks, uint32_t tick) {
  const PsgAuxFlags& f = ticks.psg_aux_flags_log.at(tick, 0);
  return f.noise_macro_set || f.noise_value_set;
}

Status encode_noise_segment(const SnapshotTables& ticks, const Segment& segment, PartBytes& part) {
  const auto where = [&] { return segment_name(segment); };
  if (Status fits = check_segment_fits(where, segment); !fits.is_ok()) return fits;
  const uint32_t first = uint32_t(segment.first_tick);
  const int32_t length = segment.length;

  std::array<uint8_t, kSegmentTickLimit> items;
  // Compares across the segment border. Tick 0 compares with 0, so a period of 0 there needs no
  // code unless a flag forces one.
  uint8_t previous = first == 0 ? 0 : ticks.psg_registers_log.at(first - 1).bank[0][6];
  for (int32_t i = 0; i < length; ++i) {
    const uint32_t t = first + i;
    const PsgAuxFlags& flags = ticks.psg_aux_flags_log.at(t, 0);
    const uint8_t period = ticks.psg_registers_log.at(t).bank[0][kNoisePeriodRegister];
    uint8_t item = 0;
    // A macro or value event forces a code even when the period stays the same.
    if (flags.noise_macro_set || flags.noise_value_set || period != previous) {
      item = kPeriodChange;
      previous = period;
    }
    if (ticks.marker_flag_log.at(t)) item |= kMarkerBit;
    items[i] = item;
  }

  part.length = 0;
  int32_t pos = 0;
  bool fits = true;
  while (pos < length && fits) {
    const uint32_t t = first + pos;
    // A marker takes no time, so pos stays and the same tick still gets its period code or rest
    // below. Marker 3 is 3 x 8 + 6 = 0x1E.
    if (items[pos] & kMarkerBit) {
      fits = part.push(uint8_t((ticks.marker_value_log.at(t) & 15) * 8 + 0x06));
    }
    if (items[pos] & kPeriodChange) {
      const uint8_t period = ticks.psg_registers_log.at(t).bank[0][kNoisePeriodRegister];
      fits = fits && part.push(uint8_t((period & 31) * 8 + 0x02));
      ++pos;
    } else {
      // The count starts with this tick, which may have a marker; a later marker ends the run.
      // Items 4, 0, 0, 1 give a marker, a rest of 3 ticks and a period code.
      int32_t n = 1;
      while (pos + n < length && items[pos + n] == 0) ++n;
      // Testing fits first keeps a failed marker push from being hidden by a rest that succeeds.
      fits = fits && append_rest_run(kQuarterRestForm, n, part);
      pos += n;
    }
  }
  if (!fits) {
    return Status::fail(segment_name(segment) + " exceeds " + std::to_string(kSegmentByteLimit) +
                        " bytes");
  }
  return Status::ok();
}

}  // namespace convzbl
