#pragma once
// Renders decoded chip frames to a WAV preview: 44,100 Hz, 16-bit, one channel, one frame a
// tick at the chosen rate. A song plays once through and then from its loop frame to the end
// once more, so the loop can be heard; a song without a loop plays once.

#include <cstdint>
#include <vector>

#include "check/chip_frames.h"
#include "export/listening_clock.h"

namespace convzbl {

// The whole file, header included.
std::vector<uint8_t> write_wav(const ChipFrames& frames, FrameRate rate);

}  // namespace convzbl
