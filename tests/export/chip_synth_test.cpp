#include "export/chip_synth.h"

#include <gtest/gtest.h>

#include <vector>

#include "export/listening_clock.h"
#include "support/frame_script.h"
#include "support/signal_measure.h"

namespace convzbl {
namespace {

using testing::FrameScript;
using testing::peak;
using testing::rising_crossings;
using testing::rms;
using testing::square_wave;

std::vector<int16_t> render(const ChipFrames& frames) {
  const uint32_t per_frame = samples_per_frame(FrameRate::hz60);
  std::vector<int16_t> samples(frames.frames.size() * per_frame);
  ChipSynth synth;
  for (size_t i = 0; i < frames.frames.size(); ++i) {
    synth.load(frames.frames[i]);
    synth.render(samples.data() + i * per_frame, per_frame);
  }
  return samples;
}

// Skips the first 0.1 s, where the DC block settles, and measures over the next second.
double measured_frequency(const std::vector<int16_t>& samples) {
  return testing::measured_frequency(samples, 4410, 4410 + 44100);
}

constexpr int kSecondAndABit = 70;  // ticks at 60 Hz

TEST(ChipSynth, SccNoteSoundsAtItsPeriodsFrequency) {
  for (uint16_t period : {31, 100, 253, 1000, 2000, 4095}) {
    for (int channel : {0, 4}) {
      FrameScript script;
      script.scc_tone(channel, period, 15, square_wave()).hold(kSecondAndABit);
      const double expected = 3579545.0 / (32.0 * (period + 1));
      EXPECT_NEAR(measured_frequency(render(script.frames())), expected, expected * 0.01)
          << "period " << period << " channel " << channel;
    }
  }
}

TEST(ChipSynth, AyToneSoundsAtItsPeriodsFrequency) {
  for (uint16_t period : {63, 254, 1017, 3000}) {
    for (int channel : {0, 2}) {
      FrameScript script;
      script.ay_tone(channel, period, 15).hold(kSecondAndABit);
      const double expected = 1789773.0 / (16.0 * period);
      EXPECT_NEAR(measured_frequency(render(script.frames())), expected, expected * 0.01)
          << "period " << period << " channel " << channel;
    }
  }
}

TEST(ChipSynth, VolumeZeroIsSilent) {
  FrameScript scc;
  scc.scc_tone(1, 253, 0, square_wave()).hold(10);
  FrameScript ay;
  ay.ay_tone(1, 254, 0).ay_mix(1, true, true).ay_noise(3).hold(10);
  FrameScript disabled;  // a loud channel whose enable bit is clear
  disabled.scc_tone(2, 253, 15, square_wave()).hold(10);
  ChipFrames disabled_frames = disabled.frames();
  for (ChipFrame& frame : disabled_frames.frames) frame.scc.enable = 31 & ~4;

  for (const ChipFrames* frames :
       std::vector<const ChipFrames*>{&scc.frames(), &ay.frames(), &disabled_frames}) {
    const auto samples = render(*frames);
    EXPECT_EQ(peak(samples, 0, samples.size()), 0);
  }
}

TEST(ChipSynth, NoteFallsSilentWhenItsVolumeTurnsZero) {
  FrameScript scc;
  scc.scc_tone(3, 253, 15, square_wave()).hold(30).scc_volume(3, 0).hold(30);
  FrameScript ay;
  ay.ay_tone(0, 254, 15).hold(30).ay_volume(0, 0).hold(30);
  for (const ChipFrames* frames : {&scc.frames(), &ay.frames()}) {
    const auto samples = render(*frames);
    const size_t half = 30 * 735;
    EXPECT_GT(rms(samples, 0, half), 1000);
    // After 0.1 s the output has settled back to zero.
    EXPECT_LE(peak(samples, half + 4410, samples.size()), 2);
  }
}

// Volumes 15 down to 1 lose 3 dB a step.
TEST(ChipSynth, AyVolumeStepsAreLogarithmic) {
  auto loudness = [](uint8_t volume) {
    FrameScript script;
    script.ay_tone(0, 254, volume).hold(20);
    const auto samples = render(script.frames());
    return rms(samples, 4410, samples.size());
  };
  const double full = loudness(15);
  EXPECT_NEAR(loudness(13) / full, 0.5, 0.02);
  EXPECT_NEAR(loudness(9) / full, 0.125, 0.01);
}

// Envelope mode without tone or noise: the envelope alone is the waveform. Sawtooth shapes
// repeat every 256 clocks per unit of the period, the triangles take twice as long.
TEST(ChipSynth, RepeatingEnvelopeShapesSoundAtTheEnvelopeFrequency) {
  const std::vector<std::pair<uint8_t, double>> cases = {{8, 256}, {12, 256}, {10, 512}, {14, 512}};
  for (const auto& [shape, clocks_per_cycle] : cases) {
    FrameScript script;
    script.ay_mix(0, false, false).ay_volume(0, 16).ay_envelope(16, shape).hold(kSecondAndABit);
    const double expected = 1789773.0 / (clocks_per_cycle * 16);
    EXPECT_NEAR(measured_frequency(render(script.frames())), expected, expected * 0.01)
        << "shape " << shape;
  }
}

// A tone in envelope mode: after one envelope cycle the held shapes leave it at full volume
// or silent.
TEST(ChipSynth, HeldEnvelopeShapesEndLoudOrSilent) {
  for (uint8_t shape = 0; shape < 16; ++shape) {
    if (shape >= 8 && (shape & 1) == 0) continue;  // the repeating ones
    const bool loud = shape == 11 || shape == 13;
    FrameScript script;
    script.ay_tone(1, 254, 16).ay_envelope(50, shape).hold(20);
    const auto samples = render(script.frames());
    const double late = rms(samples, 8820, samples.size());
    if (loud) {
      EXPECT_GT(late, 1000) << "shape " << int{shape};
    } else {
      EXPECT_LT(late, 5) << "shape " << int{shape};
    }
  }
}

TEST(ChipSynth, ShapeWriteRestartsTheEnvelope) {
  // A single decay (shape 0) lasting 16 x 16 x 2000 clocks, about 0.29 s, written again at 0.5 s.
  FrameScript script;
  script.ay_tone(0, 254, 16).ay_envelope(2000, 0).hold(30);
  script.hold(10).ay_envelope(2000, 0).hold(10);
  const auto samples = render(script.frames());
  EXPECT_GT(rms(samples, 0, 4410), 1000);                    // decaying from full
  EXPECT_LT(rms(samples, 30 * 735 - 2205, 30 * 735), 5);     // long over, the same register
  EXPECT_GT(rms(samples, 40 * 735, 40 * 735 + 4410), 1000);  // the second write starts again
}

// The 17-bit generator's output changes on half of its shifts, and it shifts once every
// 16 clocks per unit of the noise period.
TEST(ChipSynth, NoiseChangesAtItsPeriodsRate) {
  for (uint8_t period : {4, 16, 31}) {
    FrameScript script;
    script.ay_mix(0, false, true).ay_volume(0, 15).ay_noise(period).hold(kSecondAndABit);
    const auto samples = render(script.frames());
    const double rising_per_second = 1789773.0 / (16.0 * period) / 4;
    const double counted = rising_crossings(samples, 4410, 4410 + 44100).size();
    EXPECT_NEAR(counted, rising_per_second, rising_per_second * 0.1) << "period " << int{period};
  }
}

// All eight channels at full volume, in phase, with the widest waveform: loud, yet inside 16 bits.
TEST(ChipSynth, ChipsMixWithoutClipping) {
  testing::Wave widest{};
  for (int i = 0; i < 32; ++i) widest[i] = i < 16 ? 127 : -128;
  FrameScript script;
  for (int channel = 0; channel < 5; ++channel) script.scc_tone(channel, 253, 15, widest);
  for (int channel = 0; channel < 3; ++channel) script.ay_tone(channel, 254, 15);
  script.hold(30);
  const auto samples = render(script.frames());
  EXPECT_LT(peak(samples, 0, samples.size()), 32767);
  EXPECT_GT(peak(samples, 0, samples.size()), 20000);
}

}  // namespace
}  // namespace convzbl
