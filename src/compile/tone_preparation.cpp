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

// What each channel carries from one tick to the next through the three steps.
struct ToneCarry {
  int32_t held_period = 0;
  int32_t previous_period = 0;
  int32_t previous_volume = 0;
  uint32_t last_mode = kNoMixerChange;
};

// Step 1: a note taken while the tone is inaudible keeps the last audible period.
void hold_period(PsgBank0Registers& regs, const PsgTickFlagBits& flags, int k, ToneCarry& carry) {
  const bool audible =
      regs.bank[0][kFirstVolumeRegister + k] != 0 && (regs.bank[0][kMixerRegister] & (1 << k)) == 0;
  if (audible || flags.note_taken == 0) {
    carry.held_period = tone_period(regs, k);
  } else {
    regs.bank[0][2 * k] = uint8_t(carry.held_period & 0xFF);
    regs.bank[0][2 * k + 1] = uint8_t(carry.held_period >> 8);
  }
}

// Step 2: silence without a note or a mixer mode, then the deltas.
void silence_and_take_delta(PsgBank0Registers& regs, const PsgToneTick& channel, int k,
                            ToneCarry& carry, int16_t& period_delta, int16_t& volume_delta) {
  if (channel.mixer_mode == 0 || channel.note == 0) regs.bank[0][kFirstVolumeRegister + k] = 0;
  const int32_t period = tone_period(regs, k);
  const int32_t volume = regs.bank[0][kFirstVolumeRegister + k];
  period_delta = int16_t(period - carry.previous_period);
  volume_delta = int16_t(volume - carry.previous_volume);
  carry.previous_period = period;
  carry.previous_volume = volume;
}

// Step 3: a mixer mode change while the channel is silent waits for its next note.
void defer_mixer_change(PsgToneTick& channel, ToneCarry& carry, uint8_t& change) {
  change = kNoMixerChange;
  const uint32_t mode = channel.mixer_mode & 0xFF;
  if (mode == carry.last_mode) return;
  if (channel.note != 0) {
    change = uint8_t(mode);
    carry.last_mode = mode;
  } else if (carry.last_mode != kNoMixerChange) {
    channel.mixer_mode = uint8_t(carry.last_mode);
  }
}

}  // namespace

// Each step reads and writes only its own channel's values of the tick at hand, and reads
// them before a later step of that tick changes them. So running the three steps on each
// channel of a tick, tick after tick, gives what three passes over every channel and tick
// give, while the logs are read once instead of nine times.
void prepare_tone_stream(SnapshotTables& ticks, ToneDeltas& deltas) {
  ToneCarry carry[kToneChannels];
  for (uint32_t t = 0; t < ticks.tick_count; ++t) {
    PsgBank0Registers& regs = ticks.psg_registers_log.at(t);
    for (int k = 0; k < kToneChannels; ++k) {
      PsgToneTick& channel = ticks.psg_channel_log.at(t, k);
      hold_period(regs, ticks.psg_tick_flags_log.at(t, k), k, carry[k]);
      silence_and_take_delta(regs, channel, k, carry[k], deltas.period_delta.at(t, k),
                             deltas.volume_delta.at(t, k));
      defer_mixer_change(channel, carry[k], deltas.mixer_change.at(t, k));
    }
  }
}

}  // namespace convzbl
