#include "export/chip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "export/listening_clock.h"

namespace convzbl {

namespace {

// Full-volume amplitude of one channel of each chip, in output units: the three AY channels
// and five SCC channels together stay inside 16 bits.
constexpr double kAyChannelLevel = 5400.0;
constexpr double kSccChannelLevel = 3000.0 / 128.0;  // per unit of a signed sample at volume 15

// The AY steps its counters once every eight input clocks.
constexpr uint64_t kAyStepTime = 8ull * kListeningSampleRate;
constexpr double kDcPole = 0.998;  // a corner near 14 Hz

constexpr uint8_t kMixerRegister = 7;
constexpr uint8_t kNoiseRegister = 6;
constexpr uint8_t kShapeRegister = 13;

// Each volume step is 3 dB below the next one up; step 0 is silent.
const std::array<double, 16> kAyVolumes = [] {
  std::array<double, 16> volumes{};
  for (int level = 1; level < 16; ++level) volumes[level] = std::pow(2.0, (level - 15) / 2.0);
  return volumes;
}();

uint32_t at_least_one(uint32_t period) {
  return period == 0 ? 1 : period;
}

}  // namespace

void ChipSynth::load(const ChipFrame& frame) {
  registers_ = frame;
  if (frame.ay_shape_written) restart_envelope();
}

void ChipSynth::restart_envelope() {
  envelope_count_ = 0;
  envelope_step_ = 0;
  envelope_holding_ = false;
  envelope_rising_ = (registers_.ay[kShapeRegister] & 0x04) != 0;
  envelope_level_ = envelope_rising_ ? 0 : 15;
}

// Shape bits: 3 continue, 2 attack, 1 alternate, 0 hold. Without continue the envelope runs one
// cycle and falls silent; with hold it stays at the level the (possibly alternated) cycle ends on.
void ChipSynth::step_envelope() {
  if (envelope_holding_) return;
  const uint8_t shape = registers_.ay[kShapeRegister];
  if (++envelope_step_ < 16) {
    envelope_level_ = envelope_rising_ ? envelope_step_ : 15 - envelope_step_;
    return;
  }
  const bool repeats = (shape & 0x08) != 0;
  const bool alternates = (shape & 0x02) != 0;
  if (!repeats || (shape & 0x01) != 0) {
    const bool ends_high = repeats && (envelope_rising_ != alternates);
    envelope_holding_ = true;
    envelope_level_ = ends_high ? 15 : 0;
    return;
  }
  if (alternates) envelope_rising_ = !envelope_rising_;
  envelope_step_ = 0;
  envelope_level_ = envelope_rising_ ? 0 : 15;
}

double ChipSynth::next_ay_level() {
  const auto& ay = registers_.ay;
  for (int channel = 0; channel < 3; ++channel) {
    const uint32_t period = ay[2 * channel] | (ay[2 * channel + 1] & 0x0F) << 8;
    AyTone& tone = tones_[channel];
    if (++tone.count >= at_least_one(period)) {
      tone.count = 0;
      tone.high = !tone.high;
    }
  }
  // The noise shifts at half the tone rate: its period counts in pairs of steps.
  if (++noise_count_ >= 2 * at_least_one(ay[kNoiseRegister] & 0x1F)) {
    noise_count_ = 0;
    const uint32_t feedback = (noise_shift_ ^ (noise_shift_ >> 3)) & 1;
    noise_shift_ = (noise_shift_ >> 1) | feedback << 16;
  }
  // One envelope step lasts sixteen input clocks per unit of its period.
  const uint32_t envelope_period = ay[11] | ay[12] << 8;
  if (++envelope_count_ >= 2 * at_least_one(envelope_period)) {
    envelope_count_ = 0;
    step_envelope();
  }

  const bool noise_high = (noise_shift_ & 1) != 0;
  double level = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const bool tone_off = (ay[kMixerRegister] >> channel & 1) != 0;
    const bool noise_off = (ay[kMixerRegister] >> (3 + channel) & 1) != 0;
    if ((tones_[channel].high || tone_off) && (noise_high || noise_off)) {
      const uint8_t volume = ay[8 + channel];
      const uint32_t step = (volume & 0x10) != 0 ? envelope_level_ : volume & 0x0F;
      level += kAyVolumes[step] * kAyChannelLevel;
    }
  }
  return level;
}

double ChipSynth::next_scc_level() {
  const SccRegisters& scc = registers_.scc;
  double level = 0;
  for (int channel = 0; channel < kSccChannels; ++channel) {
    SccVoice& voice = scc_[channel];
    const uint64_t period = scc.period[channel][0] | (scc.period[channel][1] & 0x0F) << 8;
    // One sample step every period + 1 chip clocks.
    const uint64_t step_time = (period + 1) * kListeningSampleRate;
    voice.remainder += kSccClock;
    voice.position = (voice.position + voice.remainder / step_time) & 31;
    voice.remainder %= step_time;
    if ((scc.enable >> channel & 1) == 0) continue;
    const auto sample = static_cast<int8_t>(scc.wave[channel][voice.position]);
    level += sample * (scc.volume[channel] & 0x0F) / 15.0 * kSccChannelLevel;
  }
  return level;
}

void ChipSynth::render(int16_t* out, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    ay_remainder_ += kAyClock;
    double ay_sum = 0;
    int steps = 0;
    for (; ay_remainder_ >= kAyStepTime; ay_remainder_ -= kAyStepTime, ++steps) {
      ay_sum += next_ay_level();
    }
    const double mixed = ay_sum / steps + next_scc_level();
    dc_output_ = mixed - dc_input_ + kDcPole * dc_output_;
    dc_input_ = mixed;
    out[i] = static_cast<int16_t>(std::clamp(std::lround(dc_output_), -32768l, 32767l));
  }
}

}  // namespace convzbl
