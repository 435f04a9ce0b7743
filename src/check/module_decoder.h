#pragma once
// Plays a written module the way the replay routine reads it and records, tick by tick,
// what the two chips hear. A song module is played from its first position through its
// last; a sound-effect module gives each effect's ticks. Malformed data fails with one
// message; every walk is bounded by the data, so no module can make the decoder loop.

#include <array>

#include "check/chip_frames.h"
#include "check/module_image.h"
#include "check/part_players.h"
#include "check/tick_values.h"
#include "common/status.h"

namespace convzbl {

// The exported sample files by sample number; a sample the module starts needs its file.
using SampleFiles = std::array<SampleFile, 16>;

Status decode_song_module(const ModuleImage& image, const SampleFiles& samples, SongStreams& song);

Status decode_effect_module(const ModuleImage& image, EffectStreams& effects);

// What the chips receive in every tick of a decoded song, looping to its loop position.
ChipFrames song_chip_frames(const SongStreams& song);
// One effect played alone: SCC effects on SCC channel 4, PSG effects on tone channel C.
ChipFrames effect_chip_frames(const Effect& effect, const WavePool& waves, bool scc);

}  // namespace convzbl
