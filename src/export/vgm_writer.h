#pragma once
// Writes decoded chip frames as a VGM 1.71 register log: one AY8910 and one SCC+ (K052539),
// one frame a tick. A register is written only when its value changes; the first frame writes
// every register the module drives, and the AY shape register is written exactly on the
// frames whose decoded stream writes a shape, since each write restarts the envelope.
//
// At the loop frame a register is also written when it differs from the last frame, so a
// player that jumps back to the loop offset with the state of the end reaches the loop
// frame's registers, not the ones of the frame before it.

#include <cstdint>
#include <string>
#include <vector>

#include "check/chip_frames.h"
#include "export/listening_clock.h"

namespace convzbl {

// The whole file. `title` becomes the GD3 track name (its bytes read as Latin-1, control
// bytes as blanks, trailing blanks cut).
std::vector<uint8_t> write_vgm(const ChipFrames& frames, FrameRate rate, const std::string& title);

}  // namespace convzbl
