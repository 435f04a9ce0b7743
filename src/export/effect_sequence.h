#pragma once
// Lays the effects of a sound-effect module end to end as one frame sequence, so a bank can be
// listened to as one file: each effect plays once through (a loop it may have is not
// repeated), and a second of silence separates one effect from the next.
//
// An effect's frames hold only what the effect drives; what a game does when an effect ends
// is stop the channel. The silence frames do the same: they keep the registers of the
// effect's last frame but turn every SCC and AY volume to 0 and switch every AY tone and noise
// off in the mixer, so nothing of one effect sounds into the gap or the next effect.

#include <vector>

#include "check/chip_frames.h"
#include "export/listening_clock.h"

namespace convzbl {

ChipFrames chain_effects(const std::vector<ChipFrames>& effects, FrameRate rate);

}  // namespace convzbl
