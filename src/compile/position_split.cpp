/*
 * Collects the start of every position in one pass over the marks, then derives the lengths in a
 * second pass as the distance to the next start, or to the end of the recording for the last.
 * Ticks before the first mark belong to no position. Starts strictly rise, so every length is at
 * least 1, as segment_channel demands.
 */
#include "compile/position_split.h"

#include <string>

namespace convzbl {

namespace {

bool append_position(PositionTable& positions, int32_t first_tick) {
  if (positions.pn >= kMaxPositions) return false;
  positions.pos_start[std::size_t(positions.pn++)] = first_tick;
  return true;
}

}  // namespace

Status split_positions(SnapshotTables& ticks, bool halve, uint8_t& restart_position,
                       PositionTable& positions) {
  const auto too_many = [halve] {
    return Status::fail(std::string("The song plays more than ") + std::to_string(kMaxPositions) +
                        " positions" + (halve ? " once halved (option -2)" : ""));
  };
  const auto end = int32_t(ticks.tick_count);
  const auto marked = [&](int32_t t) { return ticks.position_start_log.at(uint32_t(t)) != 0; };
  positions.pn = 0;
  if (!halve) {
    for (int32_t t = 0; t < end; ++t) {
      if (marked(t) && !append_position(positions, t)) return too_many();
    }
  } else {
    int32_t t = 0;
    while (t < end && !marked(t)) ++t;
    while (t < end) {
      int32_t next = t + 1;
      while (next < end && !marked(next)) ++next;
      if (!append_position(positions, t)) return too_many();
      if (next - t >= 2) {
        // A position of 5 ticks from tick 10 splits at 12, into 2 and 3 ticks.
        const int32_t half = t + (next - t) / 2;
        if (!append_position(positions, half)) return too_many();
        // Since next is already found, this new mark is not met as a start and halved again.
        ticks.position_start_log.at(uint32_t(half)) = 1;
      }
      t = next;
    }
    restart_position = uint8_t(restart_position * 2);
  }
  for (int32_t p = 0; p < positions.pn; ++p) {
    const int32_t next = p + 1 < positions.pn ? positions.pos_start[std::size_t(p + 1)] : end;
    positions.pos_length[std::size_t(p)] = next - positions.pos_start[std::size_t(p)];
  }
  return Status::ok();
}

}  // namespace convzbl
