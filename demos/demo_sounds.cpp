#include "demos/demo_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "demos/waveform_shapes.h"

namespace convzbl::demos::sounds {

namespace {

// Bank waveforms; instrument rows name them by number + 1.
enum Wave : uint8_t {
  kSine = 0,
  kSquare = 1,
  kSaw = 2,
  kTriangle = 3,
  kThinPulse = 4,
  kOrganWave = 5,
  kSoftSaw = 6,
  kQuarterPulse = 7
};

void add_waveforms(SongDescription& song) {
  song.waveform(kSine) = harmonics({1});
  song.waveform(kSquare) = pulse_wave(16);
  song.waveform(kSaw) = ramp_waveform(-128, 8);
  song.waveform(kTriangle) = triangle_wave();
  song.waveform(kThinPulse) = pulse_wave(4);
  song.waveform(kOrganWave) = harmonics({1, 0.5, 0.33});
  song.waveform(kSoftSaw) = harmonics({1, 0.5, 0.33, 0.25, 0.2, 0.16});
  song.waveform(kQuarterPulse) = pulse_wave(8);
}

// Instrument rows: {0, a + 1, b + 1} sets source a and loads waveform b; {kind + 1, p1 + 1,
// source + 1} runs a waveform effect whose result the channel plays; {0, 0, 0} followed by a
// jump back to it holds the last waveform without loading anything again.
constexpr uint8_t kAmplify = 0x02, kQuantize = 0x04, kPhaseMix = 0x05, kMultiply = 0x06,
                  kWarp = 0x0B, kWaveSpeed = 0x10;
constexpr uint8_t kHoldJump = 0xFD;  // back one 3-byte row
constexpr std::array<uint8_t, 3> kHold = {0, 0, 0};

uint8_t src(Wave wave) {
  return uint8_t(wave + 1);
}

void add_scc_instruments(SongDescription& song) {
  song.macro(0, kLead) = row_macro({{0, 0, src(kSoftSaw)},
                                    {kWarp, 2, src(kSoftSaw)},
                                    {kWarp, 4, src(kSoftSaw)},
                                    {kWarp, 6, src(kSoftSaw)},
                                    {kWarp, 8, src(kSoftSaw)},
                                    kHold},
                                   kHoldJump);
  song.macro(0, kBass) = row_macro({{kAmplify, 8, src(kTriangle)},
                                    {kAmplify, 6, src(kTriangle)},
                                    {kAmplify, 4, src(kTriangle)},
                                    {kAmplify, 2, src(kTriangle)},
                                    {0, 0, src(kTriangle)},
                                    kHold},
                                   kHoldJump);
  song.macro(0, kOrgan) = row_macro({{0, 0, src(kOrganWave)}, kHold}, kHoldJump);
  // The phase turns one step on every fourth tick (wave speed 32): the pad sweeps slowly
  // through 32 mixes and starts over.
  song.macro(0, kPad) =
      row_macro({{kWaveSpeed, 7, 0}, {0, src(kSine), src(kSoftSaw)}, {kPhaseMix, 2, 0}}, kHoldJump);
  song.macro(0, kSolo) = row_macro({{kQuantize, 8, src(kSine)},
                                    {kQuantize, 7, src(kSine)},
                                    {kQuantize, 6, src(kSine)},
                                    {kQuantize, 5, src(kSine)},
                                    kHold},
                                   kHoldJump);
  song.macro(0, kChime) =
      row_macro({{kMultiply, 4, src(kSine)}, {kMultiply, 3, src(kSine)}, {0, 0, src(kSine)}, kHold},
                kHoldJump);
}

// Volume rows: level * 2, plus 1 to fade one more step each time the row is read.
void add_scc_macros(SongDescription& song) {
  song.macro(3, kLeadVolume) = byte_macro({0x1A, 0x1E, 0x1C}, 0xFF);
  song.macro(3, kBassPluck) = byte_macro({0x1E, 0x1C, 0x1A, 0x1B}, 0xFE);
  song.macro(3, kArpPluck) = byte_macro({0x1E, 0x1B}, 0xFF);
  song.macro(3, kSwell) = byte_macro({0x08, 0x0C, 0x10, 0x12, 0x14, 0x16, 0x18, 0x1A}, 0xFF);
  song.macro(3, kChimeDecay) = byte_macro({0x1E, 0x1C, 0x1B, 0x1A, 0x1A, 0x1A, 0x1B}, 0xFC);
  song.macro(3, kFull) = byte_macro({0x1E}, 0xFF);
  // Semitones above the note, one a tick.
  song.macro(1, kMajor) = byte_macro({0, 4, 7}, 0xFD);
  song.macro(1, kMinor) = byte_macro({0, 3, 7}, 0xFD);
  // Twelve ticks of steady pitch, then a swing of up to two period units either way (bit 0
  // set lowers the period), five times a second.
  song.macro(2, kVibrato) =
      byte_macro({0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                  0x02, 0x04, 0x04, 0x04, 0x02, 0x00, 0x03, 0x05, 0x05, 0x05, 0x03, 0x00},
                 0xF4);
}

void add_psg_macros(SongDescription& song) {
  // Rows: mixer mode + 1 (bit 0 tone, 1 noise, 2 envelope), envelope control + 1, shape + 1.
  song.macro(4, kTone) = row_macro({{0x02, 0, 0}}, kHoldJump);
  song.macro(4, kHat) = row_macro({{0x03, 0, 0}}, kHoldJump);
  song.macro(4, kSnare) = row_macro({{0x04, 0, 0}, {0x04, 0, 0}, {0x03, 0, 0}}, kHoldJump);
  // Tone under the hardware envelope, whose period comes from the envelope column; shape 9
  // (one decay, then silence) is written again on every hit (bit 7 forces the write).
  song.macro(4, kKick) = row_macro({{0x06, 0x09, 0x8A}, kHold}, kHoldJump);
  // The kick falls 20 semitones in five ticks.
  song.macro(5, kKickDrop) = byte_macro({0x00, 0x7C, 0x78, 0x74, 0x70, 0x6C}, 0xFF);
  song.macro(7, kStab) = byte_macro({0x1C, 0x1B}, 0xFF);
  song.macro(7, kHatDecay) = byte_macro({0x1A, 0x14, 0x0E, 0x08, 0x00}, 0xFF);
  song.macro(7, kSnareDecay) = byte_macro({0x1E, 0x1D}, 0xFF);
  song.macro(7, kRise) = byte_macro({0x10, 0x12, 0x14, 0x16, 0x18, 0x1A}, 0xFF);
  // The snare's noise darkens: the period rises by one on each of three ticks.
  song.macro(8, kSnareSweep) = byte_macro({0x04, 0x04, 0x04, 0x00}, 0xFF);
}

// Rate word of a drum frame: with it, a hit played away from C-4 keeps the pitch of its note.
constexpr uint16_t kNoteRate = 427;

// A drum hit: a low body that falls and fades under a burst of grit that fades faster.
Bytes drum_sample() {
  Bytes frames;
  uint32_t noise = 0x1234567;
  for (int frame = 0; frame < 14; ++frame) {
    WaveformBytes wave{};
    const double body = 110.0 * (14 - frame) / 14;
    const double grit = 70.0 * std::max(0, 6 - frame) / 6;
    for (int i = 0; i < 32; ++i) {
      noise = noise * 1103515245u + 12345u;
      const double crackle = double(int(noise >> 16 & 0xFF) - 128) / 128;
      wave[i] = signed_sample(body * std::sin(i * 2 * std::numbers::pi / 32) + grit * crackle);
    }
    const Bytes data = data_frame(kNoteRate, wave);
    frames.insert(frames.end(), data.begin(), data.end());
  }
  const Bytes end = end_frame();
  frames.insert(frames.end(), end.begin(), end.end());
  return frames;
}

// A sung "ah": bright at the onset, its upper harmonics settle over six frames, then four
// frames whose harmonics sway loop for as long as the note lasts.
Bytes voice_sample() {
  Bytes frames;
  auto add = [&frames](const WaveformBytes& wave) {
    const Bytes data = data_frame(1024, wave);
    frames.insert(frames.end(), data.begin(), data.end());
  };
  for (int frame = 0; frame < 6; ++frame) {
    const double bright = 1.0 - frame / 6.0;
    add(harmonics({1, 0.6, 0.2 + 0.5 * bright, 0.4 * bright, 0.3 * bright}, 100));
  }
  for (int frame = 0; frame < 4; ++frame) {
    const double sway = std::sin(frame * std::numbers::pi / 2);
    add(harmonics({1, 0.6 + 0.15 * sway, 0.2, 0.1 - 0.08 * sway}, 100));
  }
  const Bytes loop = loop_frame(-4 * kDataFrameBytes);
  frames.insert(frames.end(), loop.begin(), loop.end());
  return frames;
}

}  // namespace

void add_sounds(SongDescription& song) {
  add_waveforms(song);
  add_scc_instruments(song);
  add_scc_macros(song);
  add_psg_macros(song);
}

KitDescription kit() {
  KitDescription kit;
  kit.samples = {drum_sample(), voice_sample()};
  return kit;
}

}  // namespace convzbl::demos::sounds
