#include "export/effect_sequence.h"

namespace convzbl {

namespace {

constexpr uint8_t kAyMixerRegister = 7;
constexpr uint8_t kAyMixerAllOff =
    0xBF;  // port directions as the replay sets them, no tone, no noise
constexpr uint8_t kAyFirstVolume = 8;

ChipFrame silenced(ChipFrame frame) {
  for (uint8_t& volume : frame.scc.volume) volume = 0;
  for (int channel = 0; channel < 3; ++channel) frame.ay[kAyFirstVolume + channel] = 0;
  frame.ay[kAyMixerRegister] = kAyMixerAllOff;
  frame.ay_shape_written = false;
  return frame;
}

}  // namespace

ChipFrames chain_effects(const std::vector<ChipFrames>& effects, FrameRate rate) {
  ChipFrames chain;
  size_t total = 0;
  for (const ChipFrames& effect : effects) total += effect.frames.size() + frames_per_second(rate);
  chain.frames.reserve(total);

  for (size_t index = 0; index < effects.size(); ++index) {
    // An effect without frames still keeps its gap, so the gaps count the effects.
    if (index > 0) {
      const ChipFrame silence = silenced(chain.frames.empty() ? ChipFrame{} : chain.frames.back());
      chain.frames.insert(chain.frames.end(), frames_per_second(rate), silence);
    }
    chain.frames.insert(chain.frames.end(), effects[index].frames.begin(),
                        effects[index].frames.end());
  }
  return chain;
}

}  // namespace convzbl
