#pragma once
// Reads what an emulator recorded while a cartridge played: its VGM register log, written
// with real time stamps rather than one wait a tick, cut back into ticks; and its WAV.
//
// The replay writes its registers in a burst right after each VDP interrupt, so a tick is
// the writes around one multiple of the interrupt period from the first write on. The period
// is fitted to the bursts (the machine's interrupt rate is not exactly 50 or 60 Hz).

#include <cstdint>
#include <string>
#include <vector>

#include "check/chip_frames.h"

namespace convzbl::testing {

struct RecordedTicks {
  std::vector<ChipFrame> frames;  // the chips after each tick, from the first write's tick on
  double first_write = 0;         // in samples (44,100 a second) from the start of the log
  double tick_samples = 0;        // the fitted interrupt period
  std::string error;              // empty when the log read cleanly
};

// nominal_hz: 50 or 60, the machine's interrupt rate, to start the fit from.
RecordedTicks recorded_ticks(const std::vector<uint8_t>& vgm, int nominal_hz);

// The samples of a 16-bit PCM WAV of any channel count, mixed to mono; its rate in `rate`.
std::vector<int16_t> wav_mono(const std::vector<uint8_t>& wav, uint32_t& rate);

}  // namespace convzbl::testing
