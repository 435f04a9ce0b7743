// The tone preparation of prepare_tone_stream (declared in tone_stream.h).

#include <cstdint>

#include "compile/tone_stream.h"

namespace convzbl {
namespace {

constexpr int kMixerRegister = 7;
constexpr int kFirstVolumeRegister = 8;
constexpr uint8_t kNoMixerChange = 0xFF;

int32_t tone_period(const PsgBank0Registers& regs, int channel) {
  return regs.bank[0][2 * channel] + 256 * regs.bank[0][2 * channel + 1];
}

void hold_periods(SnapshotTables& ticks) {
  for (int k = 0; k < kToneChannels; ++k) {
    int32_t held = 0;
    for (uint32_t t = 0; t < ticks.tick_count; ++t) {
      PsgBank0Registers& regs = ticks.psg_registers_log.at(t);
      const bool audible = regs.bank[0][kFirstVolumeRegister + k] != 0 &&
                           (regs.bank[0][kMixerRegister] & (1 << k)) == 0;
      if (audible || ticks.psg_tick_flags_log.at(t, k).note_taken == 0) {
        held = tone_period(regs, k);
      } else {
        regs.bank[0][2 * k] = uint8_t(held & 0xFF);
        regs.bank[0][2 * k + 1] = uint8_t(held >> 8);
      }
    }
  }
}

void silence_and_take_deltas(SnapshotTables& ticks, ToneDeltas& deltas) {
  for (int k = 0; k < kToneChannels; ++k) {
    int32_t previous_period = 0;
    int32_t previous_volume = 0;
    for (uint32_t t = 0; t < ticks.tick_count; ++t) {
      PsgBank0Registers& regs = ticks.psg_registers_log.at(t);
      const PsgToneTick& channel = ticks.psg_channel_log.at(t, k);
      if (channel.mixer_mode == 0 || channel.note == 0) regs.bank[0][kFirstVolumeRegister + k] = 0;
      const int32_t period = tone_period(regs, k);
      const int32_t volume = regs.bank[0][kFirstVolumeRegister + k];
      deltas.period_delta.at(t, k) = int16_t(period - previous_period);
      deltas.volume_delta.at(t, k) = int16_t(volume - previous_volume);
      previous_period = period;
      previous_volume = volume;
    }
  }
}

void defer_mixer_changes(SnapshotTables& ticks, ToneDeltas& deltas) {
  for (int k = 0; k < kToneChannels; ++k) {
    uint32_t last_mode = kNoMixerChange;
    for (uint32_t t = 0; t < ticks.tick_count; ++t) {
      PsgToneTick& channel = ticks.psg_channel_log.at(t, k);
      uint8_t& change = deltas.mixer_change.at(t, k);
      change = kNoMixerChange;
      const uint32_t mode = channel.mixer_mode & 0xFF;
      if (mode == last_mode) continue;
      if (channel.note != 0) {
        change = uint8_t(mode);
        last_mode = mode;
      } else if (last_mode != kNoMixerChange) {
        channel.mixer_mode = uint8_t(last_mode);
      }
    }
  }
}

}  // namespace

void prepare_tone_stream(SnapshotTables& ticks, ToneDeltas& deltas) {
  hold_periods(ticks);
  silence_and_take_deltas(ticks, deltas);
  defer_mixer_changes(ticks, deltas);
}

}  // namespace convzbl
