#pragma once
// What the two chips receive in each tick of a decoded module: the SCC+ register image and AY
// registers 0-13 of the one AY the replay drives. The decoder fills it; the listening outputs
// (VGM, WAV) read it.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "replay/scc/scc_records.h"

namespace convzbl {

struct ChipFrame {
  SccRegisters scc{};             // waveforms, periods (low byte, high nibble), volumes, enable
  std::array<uint8_t, 14> ay{};   // AY registers 0-13
  bool ay_shape_written = false;  // register 13 was written in this tick (restarts the envelope)
};

struct ChipFrames {
  std::vector<ChipFrame> frames;       // one a tick, from the module's first tick
  std::optional<uint32_t> loop_frame;  // the frame the module loops back to; none: it ends
};

}  // namespace convzbl
