/*
 * Runs each waveform effect on small known waveforms and compares the samples left in the
 * channel's own wave with exact values. A test fills bank slot 2 or the own wave where it needs
 * to, calls one effect through the shared target, and reads the own wave back as signed numbers.
 * Effects write to the own wave, so a test that also uses it as a source must set it first, and
 * again before a second call that expects the original samples.
 */
#include "replay/scc/wave_effects.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace convzbl::testing {
namespace {

using Samples = std::vector<int>;

// Source number that selects the channel's own wave instead of a bank slot.
constexpr uint8_t kOwn = 16;

// Bank waveform 0 is a ramp -128, -120, ..., 120 (its biased value is 8 * i); bank 1 is an
// irregular waveform so that every sample pair differs; bank 2 is free for each test.
class WaveEffectsTest : public ::testing::Test {
 protected:
  WaveEffectsTest() {
    for (int i = 0; i < kWaveBytes; ++i) {
      // Stored as bytes modulo 256: i = 0 gives 0x80, which reads back as -128.
      bank[0][i] = uint8_t(-128 + 8 * i);
      // The byte wraps too: i = 3 gives 153 + 9 = 162, which reads back as -94.
      bank[1][i] = uint8_t(17 * i * i + 3 * i);
    }
  }

  // Needs at least kWaveBytes values in s, as the index is not checked. Negative samples wrap to
  // their two's complement byte, which bank_samples turns back into the same number.
  void set_bank(int n, const Samples& s) {
    for (int i = 0; i < kWaveBytes; ++i) bank[n][i] = uint8_t(s[i]);
  }
  void set_own(const Samples& s) {
    for (int i = 0; i < kWaveBytes; ++i) own[i] = uint8_t(s[i]);
  }
  Samples bank_samples(int n) const {
    Samples s;
    for (uint8_t b : bank[n]) s.push_back(int8_t(b));
    return s;
  }
  Samples result() const {
    Samples s;
    for (uint8_t b : own) s.push_back(int8_t(b));
    return s;
  }

  std::array<Waveform, kBankWaveforms> bank{};
  uint8_t own[kWaveBytes] = {};
  uint8_t scratch[kWaveBytes] = {};
  // Declared last so that the three buffers are initialised before it is built from them. Changes
  // made later by set_bank and set_own reach the effects through it.
  WaveEffectTarget target{bank, own, scratch};
};

Samples ramp() {
  Samples s;
  for (int i = 0; i < kWaveBytes; ++i) s.push_back(-128 + 8 * i);
  return s;
}

TEST_F(WaveEffectsTest, MixModeZeroCopiesSecondSourceExactly) {
  set_bank(2, {-128, 127, -1, 0, 1, 3, 5, 7, -3, -5, -7, 9, 11, 13, 15, 17,
               -128, 127, -1, 0, 1, 3, 5, 7, -3, -5, -7, 9, 11, 13, 15, 17});
  for (uint8_t mode : {0x00, 0x10, 0xF0}) {  // only the low four bits choose the mode
    wave_mix(target, mode, 0, 2);
    EXPECT_EQ(result(), bank_samples(2)) << int(mode);
  }
}

TEST_F(WaveEffectsTest, MixModeEightOfEqualWavesClearsLowestBit) {
  wave_mix(target, 8, 1, 1);
  Samples expected;
  for (int x : bank_samples(1)) expected.push_back(int8_t(x & 0xFE));
  EXPECT_EQ(result(), expected);
}

TEST_F(WaveEffectsTest, MixWeighsEachSourceBitByBit) {
  // Mode 3: ramp at 1/8 + 1/16, irregular wave at 1/2 + 1/4 + 1/16.
  wave_mix(target, 3, 0, 1);
  // Each shifted term rounds down on its own. Sample 1 mixes -120 and 20: -15 - 8 from the ramp
  // and 10 + 5 + 1 from the irregular wave give -7.
  EXPECT_EQ(result(),
            Samples({-24, -7, 38,  -97, 4,   -76, 80, 55, 59,  89,  -60, 25,  -68, 73, 33, 21,
                     39,  82, -55, 44,  -37, -91, 91, 92, -86, -30, 55,  -42, 99,  58, 44, 58}));
}

TEST_F(WaveEffectsTest, AmplifyEdgeSamples) {
  set_bank(2, {0, 127, -1, -128, 1, 64, -64, 0, 0, 0, 0, 0, 0, 0, 0, 0,
               0, 0,   0,  0,    0, 0,  0,   0, 0, 0, 0, 0, 0, 0, 0, 0});
  wave_amplify(target, 2, 0);
  EXPECT_EQ(result(), bank_samples(2));

  wave_amplify(target, 2, 8);
  EXPECT_EQ(result()[5], 32);
  EXPECT_EQ(result()[6], -32);

  // Over these amounts the smallest positive sample, 1, becomes 8 * amount: 8 at amount 1 and 56
  // at amount 7. Zero and the extremes 127, -1 and -128 have to stay where they are.
  for (int amount = 1; amount <= 7; ++amount) {
    wave_amplify(target, 2, uint8_t(amount));
    const Samples out = result();
    EXPECT_EQ(out[0], 0) << amount;
    EXPECT_EQ(out[1], 127) << amount;
    EXPECT_EQ(out[2], -1) << amount;
    EXPECT_EQ(out[3], -128) << amount;
    EXPECT_EQ(out[4], 1 + 63 - 8 * (8 - amount)) << amount;
  }
}

TEST_F(WaveEffectsTest, AmplifyFullWaveforms) {
  wave_amplify(target, 0, 12);
  EXPECT_EQ(result(), Samples({-128, -84, -80, -76, -72, -60, -56, -52, -48, -36, -32,
                               -28,  -24, -12, -8,  -4,  0,   4,   8,   12,  24,  28,
                               32,   36,  48,  52,  56,  60,  72,  76,  80,  84}));
  wave_amplify(target, 0, 3);
  EXPECT_EQ(result(), Samples({-128, -124, -120, -116, -102, -98, -94, -90, -76, -72, -68,
                               -64,  -50,  -46,  -42,  -38,  0,   37,  41,  45,  49,  63,
                               67,   71,   75,   89,   93,   97,  101, 115, 119, 123}));
}

TEST_F(WaveEffectsTest, ShapeLooksUpTransferWave) {
  // Biased value >> 3 indexes the transfer wave: the ramp reads index i.
  wave_shape(target, 0, 1);
  EXPECT_EQ(result(), bank_samples(1));
}

TEST_F(WaveEffectsTest, ShapeWithOwnTransferReadsRewrittenSamples) {
  // Index 5 for sample 0, then each sample reads the one before it: in place, the first
  // result spreads over the whole waveform.
  Samples indexes = {5};
  for (int i = 1; i < kWaveBytes; ++i) indexes.push_back(i - 1);
  Samples modulator;
  // Inverse of the lookup: index 5 becomes 40, and flipping the top bit removes the bias and gives
  // -88. The effect adds 128 again, gets 40 and shifts it back to 5.
  for (int index : indexes) modulator.push_back(int8_t((index << 3) ^ 0x80));
  set_bank(2, modulator);
  set_own(bank_samples(1));
  wave_shape(target, 2, kOwn);
  EXPECT_EQ(result(), Samples(kWaveBytes, bank_samples(1)[5]));
}

TEST_F(WaveEffectsTest, WarpFullWaveforms) {
  wave_warp(target, 0, 0);
  // The first half is unchanged and the second half reads three quarters of a step ahead: sample
  // 16 lies between 0 and 8, giving 6. Sample 31 blends 120 with the wrapped sample 0, -128: 30 -
  // 96 = -66.
  EXPECT_EQ(result(), Samples({-128, -120, -112, -104, -96, -88, -80, -72, -64, -56, -48,
                               -40,  -32,  -24,  -16,  -8,  6,   14,  22,  30,  38,  46,
                               54,   62,   70,   78,   86,  94,  102, 110, 118, -66}));
  wave_inverse_warp(target, 0, 15);
  // The tail 120, 58, -4, -66 walks in quarter steps from the last ramp sample towards the wrapped
  // first one, -128.
  EXPECT_EQ(result(), Samples({-128, -128, -128, -128, -128, -128, -126, -126, -124, -122, -118,
                               -110, -100, -84,  -58,  -22,  20,   56,   82,   98,   108,  116,
                               120,  58,   -4,   -4,   -66,  -66,  -66,  -66,  -66,  -66}));
}

TEST_F(WaveEffectsTest, WarpOfOwnWaveReadsCopy) {
  set_own(ramp());
  wave_warp(target, kOwn, 0);
  EXPECT_EQ(result()[31], -66);  // an in-place read would have met rewritten samples
  EXPECT_EQ(result()[16], 6);
}

TEST_F(WaveEffectsTest, PhaseModulationFullWaveform) {
  wave_phase_modulation(target, 1, 0);
  // The modulator's biased value >> 3, less 16, is the index offset, and bits 1-2 blend in
  // quarters towards the next sample. Sample 1 has modulator 20, biased 148: offset 2 and blend
  // 2/4, so it lies halfway between ramp samples 3 and 4, -104 and -96, giving -100.
  EXPECT_EQ(result(), Samples({-128, -100, -38, 58, -68,  96, 38,  14,   24,   68,  -110,
                               2,    -108, 72,  30, 22,   48, 108, -54,  74,   -20, -80,
                               -106, -98,  -56, 20, -126, 18, -60, -104, -114, -90}));
}

TEST_F(WaveEffectsTest, PhaseModulationWithOwnCarrierReadsRewrittenSamples) {
  // 0xF8: biased 120 >> 3 = 15 reads the previous index, bits 1-2 clear read it unblended.
  set_bank(2, Samples(kWaveBytes, int8_t(0xF8)));
  set_own(bank_samples(1));
  wave_phase_modulation(target, 2, kOwn);
  // Sample 0 wraps to index 31, which still holds its original value; each later sample then reads
  // the one just written.
  EXPECT_EQ(result(), Samples(kWaveBytes, bank_samples(1)[31]));
}

TEST_F(WaveEffectsTest, QuantizeSettings) {
  set_bank(2, {-128, 127, -1, 0,  1,  5,  -5, 100, -100, 63,  -64, 2,  3,   4,   6,    7,
               8,    9,   10, 11, 12, 13, 14, 15,  16,   -16, -17, 33, -33, 126, -127, 64});
  wave_quantize(target, 2, 0);
  EXPECT_EQ(result(), bank_samples(2));
  wave_quantize(target, 2, 15);
  EXPECT_EQ(result(), Samples(kWaveBytes, 0));  // also the non-negative samples
  wave_quantize(target, 0, 4);
  // Samples round to the nearest multiple of 16, halves upwards, and non-negative inputs then lose
  // 1: -8 gives 0, 0 gives -1 and 8 gives 15. The subtraction keeps 120 in range, at 127 instead
  // of 128.
  EXPECT_EQ(result(), Samples({-128, -112, -112, -96, -96, -80, -80, -64, -64, -48, -48,
                               -32,  -32,  -16,  -16, 0,   -1,  15,  15,  31,  31,  47,
                               47,   63,   63,   79,  79,  95,  95,  111, 111, 127}));
}

TEST_F(WaveEffectsTest, PhaseMixFlagSetMixesOwnCopyWithItself) {
  set_own(bank_samples(1));
  wave_phase_mix(target, 0, 0, 0, 1);  // the flag overrides both source numbers
  Samples expected;
  for (int x : bank_samples(1)) expected.push_back(int8_t(x & 0xFE));
  EXPECT_EQ(result(), expected);
}

TEST_F(WaveEffectsTest, PhaseMixShiftsSecondSource) {
  wave_phase_mix(target, 0, 1, 5, 0);
  // Each source counts half, and the second is read 5 samples ahead, modulo 32. Sample 0 is -128 /
  // 2 plus irregular sample 5, -72, halved: -64 - 36 = -100. Sample 27 wraps to irregular sample
  // 0.
  EXPECT_EQ(result(),
            Samples({-100, -1, -13, -8,  14,  -75, -19, -74, 16, -5, -9, 4,  34, -47, 17, -30,
                     -60,  55, 59,  -48, -10, 45,  -11, 78,  56, 51, 63, 44, 58, 89,  9,  74}));
}

TEST_F(WaveEffectsTest, MultiplySettings) {
  set_own(ramp());
  wave_multiply(target, kOwn, 1);
  EXPECT_EQ(result(), ramp());

  // Relies on the call with setting 1 having left the ramp in the own wave.
  wave_multiply(target, kOwn, 15);  // reversed around index 0, read from the copy
  Samples reversed = {-128};
  for (int i = 31; i >= 1; --i) reversed.push_back(-128 + 8 * i);
  EXPECT_EQ(result(), reversed);

  wave_multiply(target, 0, 3);
  // Output i reads index 3 * i modulo 32, so sample 11 reads index 1 and gives -120.
  EXPECT_EQ(result(), Samples({-128, -104, -80, -56, -32, -8, 16, 40, 64, 88, 112,
                               -120, -96,  -72, -48, -24, 0,  24, 48, 72, 96, 120,
                               -112, -88,  -64, -40, -16, 8,  32, 56, 80, 104}));
  wave_multiply(target, 0, 8);  // second half stretched
  EXPECT_EQ(result(),
            Samples({0,  0,  8,  8,  16, 16, 24, 24, 32, 32, 40,  40,  48,  48,  56,  56,
                     64, 64, 72, 72, 80, 80, 88, 88, 96, 96, 104, 104, 112, 112, 120, 120}));
  wave_multiply(target, 0, 0);  // first half stretched
  for (int i = 0; i < kWaveBytes; ++i) EXPECT_EQ(result()[i], -128 + 8 * (i / 2)) << i;
  // Index -4 * i modulo 32: sample 1 reads index 28, which is 96, and the pattern repeats every 8
  // samples.
  wave_multiply(target, 0, 12);  // -4
  EXPECT_EQ(result(),
            Samples({-128, 96, 64, 32, 0, -32, -64, -96, -128, 96, 64, 32, 0, -32, -64, -96,
                     -128, 96, 64, 32, 0, -32, -64, -96, -128, 96, 64, 32, 0, -32, -64, -96}));
}

TEST_F(WaveEffectsTest, FeedbackMixBothFlags) {
  // Own wave is the ramp; P the irregular bank wave; Q the own wave, phase 3.
  set_own(ramp());
  // With the flag clear, P counts half, and the own wave's previous sample and Q's sample 3 ahead
  // a quarter each. Sample 0 wraps back to own sample 31: 0 + 120 / 4 - 104 / 4 = 4. Sample 1 uses
  // the original -128 as its previous sample, not the 4 just written.
  wave_feedback_mix(target, 1, kOwn, 3, 0);
  EXPECT_EQ(result(),
            Samples({4,  -46, -15, -95, -30, -76, 23, 11, 16,  38, -51, 5,  -50, 40, 19, 15,
                     28, 58,  -23, 41,  -6,  -36, 79, 83, -24, 14, 69,  13, 102, 16, 11, 23}));
  // The first call overwrote the own wave, which serves here both as Q and as the previous sample.
  set_own(ramp());
  // The set flag swaps two weights: the previous own sample now counts half and P a quarter.
  // Sample 1 is 20 / 4 - 128 / 2 - 96 / 4 = -83.
  wave_feedback_mix(target, 1, kOwn, 3, 1);
  EXPECT_EQ(result(),
            Samples({34, -83, -64, -100, -63, -82, -29, -31, -24, -9, -50, -18, -41, 8,  1,  3,
                     14, 33,  -4,  32,   13,  2,   63,  69,  20,  43, 74,  50,  99,  28, 29, 39}));
}

}  // namespace
}  // namespace convzbl::testing
