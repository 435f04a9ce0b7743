#pragma once
// A small model of the machine's two sound chips, enough to hear what a module plays: the
// AY's three square tones, its 17-bit noise generator, the envelope with its sixteen shapes,
// the mixer and the logarithmic volume steps; and the SCC+'s five channels stepping through
// their 32 signed samples at their period's rate with a linear 4-bit volume.
//
// Load a frame's registers, then render the samples of that frame; the chips keep their
// phases, noise and envelope from frame to frame, as the real ones do between two writes.
// The output is one mono stream: the eight channels are mixed at fixed levels that cannot
// clip together, and a gentle DC block (the output capacitor of the machine) centres the
// one-sided AY square waves on zero.

#include <cstddef>
#include <cstdint>

#include "check/chip_frames.h"

namespace convzbl {

class ChipSynth {
 public:
  // Registers of the next frame. A frame that writes the shape restarts the envelope.
  void load(const ChipFrame& frame);
  // The next `count` samples at 44,100 Hz.
  void render(int16_t* out, size_t count);

 private:
  struct AyTone {
    uint32_t count = 0;
    bool high = false;
  };
  struct SccVoice {
    uint64_t remainder = 0;  // time since the last sample step, in SCC clocks x 44,100
    uint32_t position = 0;   // 0..31
  };

  double next_ay_level();  // one step of the AY at a clock of a eighth of its input clock
  void restart_envelope();
  void step_envelope();
  double next_scc_level();

  ChipFrame registers_{};
  AyTone tones_[3];
  uint32_t noise_count_ = 0;
  uint32_t noise_shift_ = 1;  // 17 bits; never all zero
  uint32_t envelope_count_ = 0;
  uint32_t envelope_step_ = 0;  // 0..15 within the current cycle
  bool envelope_rising_ = false;
  bool envelope_holding_ = false;
  uint32_t envelope_level_ = 0;  // 0..15
  uint64_t ay_remainder_ = 0;    // AY input clocks x 44,100 not yet stepped
  SccVoice scc_[kSccChannels];
  double dc_input_ = 0;
  double dc_output_ = 0;
};

}  // namespace convzbl
