#pragma once
// Splits the recorded ticks into the song's positions at the position-start marks.
//
// With halving (-2) every position becomes two, the first half rounding down, and the mark
// of each second half is written back so later readers see the halves. A position of a
// single tick cannot be halved (a half needs a tick) and stays whole. The restart position
// is doubled in 8-bit arithmetic, so that it names the first half of the same position.
// More positions than the tables hold is an error.

#include <cstdint>

#include "common/status.h"
#include "compile/position_table.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

Status split_positions(SnapshotTables& ticks, bool halve, uint8_t& restart_position,
                       PositionTable& positions);

// The start position in halved positions, for a run with halving: doubled like the restart
// position, so that the loop point, counted from the start, names the first half of the
// restart position.
inline uint8_t halved_start_position(uint8_t start_position) {
  return uint8_t(start_position * 2);
}

}  // namespace convzbl
