#pragma once
// Sets what a module plays beside what the song played, tick by tick, on everything the
// target hears, and names the first difference. Values the encoders leave out on purpose
// are not compared:
//   - an SCC period, and an SCC waveform, while the channel's volume is 0;
//   - an SCC waveform while a sample plays from its file (the file's frames are heard);
//   - a PSG tone's mixer bits while its volume is 0, and its period unless the tone is on
//     and the volume is not 0;
//   - the noise period unless some tone channel plays noise at a volume other than 0;
//   - the envelope period unless some tone channel is in envelope mode (volume 16);
//   - bit 3 of a written envelope shape (full envelope codes carry three bits).
// In an effect bank: a waveform while the effect is silent, a period while its part (tone,
// noise, envelope) is off.

#include <cstdint>
#include <optional>
#include <string>

#include "check/tick_values.h"

namespace convzbl {

struct Difference {
  uint32_t tick = 0;      // counted from the first tick of the song (or of the effect)
  int32_t position = -1;  // song position of that tick; -1 for an effect
  uint32_t position_tick = 0;
  std::string effect;  // "nc03" for a tick of an effect, else ""
  std::string what;    // "SCC channel 2 period"
  std::string song_value, module_value;
};

std::optional<Difference> compare_song_streams(const SongStreams& song, const SongStreams& module);
std::optional<Difference> compare_effect_streams(const EffectStreams& song,
                                                 const EffectStreams& module);

// One line: where, what, and both values.
std::string describe(const Difference& difference);

}  // namespace convzbl
