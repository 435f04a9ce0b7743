// The noise preparation of prepare_noise_stream (declared in noise_stream.h).

#include "compile/noise_stream.h"

namespace convzbl {
namespace {

constexpr int kNoisePeriodRegister = 6;
constexpr int kFirstVolumeRegister = 8;

// A channel counts only with both bit 1 of its mixer mode and a nonzero volume register, 8 to 10
// for channels 0 to 2.
bool noise_audible(const SnapshotTables& ticks, uint32_t tick) {
  const PsgBank0Registers& regs = ticks.psg_registers_log.at(tick);
  for (int k = 0; k < kToneChannels; ++k) {
    if ((ticks.psg_channel_log.at(tick, k).mixer_mode & 2) != 0 &&
        regs.bank[0][kFirstVolumeRegister + k] != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

void prepare_noise_stream(SnapshotTables& ticks) {
  uint8_t held = 0;
  for (uint32_t t = 0; t < ticks.tick_count; ++t) {
    // Bound by reference, so the held value lands in the snapshot. Periods 10, 20, 10 with the
    // middle tick inaudible become 10 throughout.
    uint8_t& period = ticks.psg_registers_log.at(t).bank[0][kNoisePeriodRegister];
    if (noise_audible(ticks, t)) {
      held = period;
    } else {
      period = held;
    }
  }
}

}  // namespace convzbl
