#pragma once
// Builds chip frame sequences for tests from a readable script: set registers the way a
// musician would describe a note, then hold them for a number of ticks.
//
//   FrameScript script;
//   script.scc_tone(0, 253, 15, square_wave()).hold(30);  // channel 0, 440 Hz, 30 ticks
//   script.scc_volume(0, 0).hold(30);                     // then 30 ticks of silence
//   ChipFrames frames = script.frames();
//
// It starts from the registers the replay starts with: SCC enable 31, AY mixer 0xBF (no tone,
// no noise), everything else 0.

#include <array>
#include <cstdint>
#include <optional>

#include "check/chip_frames.h"

namespace convzbl::testing {

using Wave = std::array<int8_t, 32>;

// +96 for the first half of the cycle, -96 for the second.
Wave square_wave();

class FrameScript {
 public:
  FrameScript();

  FrameScript& scc_tone(int channel, uint16_t period, uint8_t volume, const Wave& wave);
  FrameScript& scc_volume(int channel, uint8_t volume);
  // Tone on for the channel (noise as it was), its period and volume (16: the envelope).
  FrameScript& ay_tone(int channel, uint16_t period, uint8_t volume);
  FrameScript& ay_volume(int channel, uint8_t volume);
  // Mixer bits of one channel: tone and noise on or off.
  FrameScript& ay_mix(int channel, bool tone, bool noise);
  FrameScript& ay_noise(uint8_t period);
  // Envelope period and a shape write in the next held tick.
  FrameScript& ay_envelope(uint16_t period, uint8_t shape);
  FrameScript& ay_register(int reg, uint8_t value);

  // Appends `ticks` frames of the registers as they stand; a shape write goes into the first.
  FrameScript& hold(int ticks);
  FrameScript& loop_here();

  const ChipFrames& frames() const { return frames_; }

 private:
  ChipFrame current_{};
  bool shape_pending_ = false;
  ChipFrames frames_;
};

// Every register and the shape flag alike.
bool same_registers(const ChipFrame& a, const ChipFrame& b);

}  // namespace convzbl::testing
