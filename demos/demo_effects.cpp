#include "demos/demo_effects.h"

#include <string>
#include <utility>
#include <vector>

#include "demos/score.h"
#include "demos/waveform_shapes.h"

namespace convzbl::demos {

namespace {

// Bank waveforms and instruments.
enum Wave : uint8_t { kSine = 0, kSquare = 1, kOrganWave = 2, kQuarterPulse = 3, kNoiseWave = 4 };
enum SccInstrument : uint8_t {
  kSquareTone = 0,
  kSineTone = 1,
  kLaser = 2,
  kRumble = 3,
  kOrgan = 4
};
enum PsgInstrument : uint8_t { kTone = 0, kToneNoise = 1, kNoiseEnvelope = 2 };
// Volume macros, the same numbers on both chips.
enum Volume : uint8_t { kHold = 0, kFastDecay = 1, kDecay = 2, kSlowDecay = 3 };
// SCC note-offset macros and the vibrato; entry 0 of each type stays absent, so 0 means none.
enum Offsets : uint8_t { kNone = 0, kCoinStep = 1, kClimb = 2 };
constexpr uint8_t kVibrato = 1;
constexpr uint8_t kDarkening = 0;  // noise macro

void add_waveforms(SongDescription& song) {
  WaveformBytes noise{};
  uint32_t seed = 0xC0FFEE;
  for (uint8_t& sample : noise) {
    seed = seed * 1103515245u + 12345u;
    sample = uint8_t(seed >> 16);
  }
  song.waveform(kSine) = harmonics({1});
  song.waveform(kSquare) = pulse_wave(16);
  song.waveform(kOrganWave) = harmonics({1, 0.5, 0.3});
  song.waveform(kQuarterPulse) = pulse_wave(8);
  song.waveform(kNoiseWave) = noise;
}

constexpr uint8_t kHoldJump = 0xFD;
constexpr std::array<uint8_t, 3> kKeep = {0, 0, 0};
uint8_t src(Wave wave) {
  return uint8_t(wave + 1);
}

void add_macros(SongDescription& song) {
  song.macro(0, kSquareTone) = row_macro({{0, 0, src(kSquare)}, kKeep}, kHoldJump);
  song.macro(0, kSineTone) = row_macro({{0, 0, src(kSine)}, kKeep}, kHoldJump);
  // The laser's pulse warps a little further every tick (warp curves 2, 4, ... 12).
  song.macro(0, kLaser) = row_macro({{0x0B, 3, src(kQuarterPulse)},
                                     {0x0B, 5, src(kQuarterPulse)},
                                     {0x0B, 7, src(kQuarterPulse)},
                                     {0x0B, 9, src(kQuarterPulse)},
                                     {0x0B, 11, src(kQuarterPulse)},
                                     {0x0B, 13, src(kQuarterPulse)},
                                     kKeep},
                                    kHoldJump);
  // The rumble turns among the noise wave and two frequency multiples of it, a wave a tick.
  song.macro(0, kRumble) = row_macro(
      {{0, 0, src(kNoiseWave)}, {0x06, 4, src(kNoiseWave)}, {0x06, 6, src(kNoiseWave)}}, 0xF7);
  song.macro(0, kOrgan) = row_macro({{0, 0, src(kOrganWave)}, kKeep}, kHoldJump);

  for (int type : {3, 7}) {  // SCC and PSG volume macros alike
    song.macro(type, kHold) = byte_macro({0x1E}, 0xFF);
    song.macro(type, kFastDecay) = byte_macro({0x1F}, 0xFF);  // a level a tick
    song.macro(type, kDecay) = byte_macro({0x1E, 0x1F}, 0xFE);
    song.macro(type, kSlowDecay) = byte_macro({0x1E, 0x1E, 0x1E, 0x1F}, 0xFC);
  }
  // The coin's second note, a fourth up after four ticks; the power-up's climb through
  // major chords, a step a tick, ending two octaves up.
  song.macro(1, kCoinStep) = byte_macro({0, 0, 0, 0, 5}, 0xFF);
  song.macro(1, kClimb) = byte_macro(
      {0, 4, 7, 12, 2, 6, 9, 14, 4, 8, 11, 16, 5, 9, 12, 17, 7, 11, 14, 19, 12, 16, 19, 24}, 0xFF);
  song.macro(2, kVibrato) = byte_macro({0x04, 0x08, 0x04, 0x00, 0x05, 0x09, 0x05, 0x00}, 0xF8);

  song.macro(4, kTone) = row_macro({{0x02, 0, 0}}, kHoldJump);
  song.macro(4, kToneNoise) = row_macro({{0x04, 0, 0}}, kHoldJump);
  // Noise under the envelope, whose period the envelope column sets; shape 0 (one decay) is
  // written on every start.
  song.macro(4, kNoiseEnvelope) = row_macro({{0x07, 0x09, 0x81}, kKeep}, kHoldJump);
  song.macro(8, kDarkening) = byte_macro({0x04, 0x00}, 0xFE);  // period + 1 every other tick
}

// How an effect starts on its channel. The first event sets every field, so nothing of the
// effect before it carries over.
struct Start {
  uint8_t instrument;
  uint8_t offsets = kNone;  // note-offset macro
  uint8_t slide = 0x00;     // 0x00: no slide and no vibrato; kVibrato << 3: the vibrato
  uint8_t volume_macro = kHold;
  uint8_t volume = 15;
};

// Notes, each held for its ticks, then a note off.
using Line = std::vector<std::pair<const char*, int>>;

Track effect_track(const Start& start, const Line& line) {
  constexpr uint8_t kAllFields = 0x80 | 0x10 | 0x08 | 0x04 | 0x02 | 0x01;
  std::string score;
  for (const auto& [note, ticks] : line) {
    score += note;
    for (int t = 1; t < ticks; ++t) score += " .";
    score += " ";
  }
  score += "^";
  Track track;
  for (const ScoreNote& note : read_score(score)) {
    if (track.empty()) {
      track.push_back(masked_event(note.row, kAllFields,
                                   {uint8_t(2 * start.instrument), note.note, start.offsets,
                                    start.slide, start.volume_macro, start.volume}));
    } else {
      track.push_back(short_event(note.row, note.note));
    }
  }
  return track;
}

constexpr int kScc = 4, kPsgC = 7, kNoise = 8, kEnvelope = 9;

// An effect's pattern: as many rows as its longer part lasts, and two more of silence.
Pattern effect(const std::vector<std::pair<int, Track>>& tracks, int ticks) {
  Pattern p;
  p.row_count = ticks + 2;
  for (const auto& [column, track] : tracks) p.tracks[column] = track;
  return p;
}

// Slide bytes: low bits 1 = every tick, step (high nibble) * 4; 2 = every tick, step (high
// nibble); bit 3 set slides down.
std::vector<Pattern> effects() {
  return {
      // jump
      effect({{kPsgC, effect_track({kTone, kNone, 0x41, kFastDecay, 13}, {{"A-3", 14}})}}, 14),
      // coin
      effect({{kScc, effect_track({kSquareTone, kCoinStep, 0x00, kDecay, 12}, {{"B-5", 24}})}}, 24),
      // hit
      effect({{kScc, effect_track({kSineTone, kNone, 0x2A, kFastDecay, 15}, {{"C-3", 10}})},
              {kPsgC, effect_track({kToneNoise, kNone, 0x49, kFastDecay, 14}, {{"E-2", 10}})},
              {kNoise, {masked_event(0, 0xC0, {0x10, 8})}}},
             10),
      // explosion
      effect({{kScc, effect_track({kRumble, kNone, 0x1C, kSlowDecay, 14}, {{"C-2", 60}})},
              {kPsgC, effect_track({kNoiseEnvelope, kNone, 0x00, kHold, 15}, {{"C-4", 60}})},
              {kNoise, {masked_event(0, 0xC0, {kDarkening, 4})}},
              {kEnvelope, {masked_event(0, 0x60, {0x1C, 0x00})}}},
             60),
      // power-up
      effect({{kScc, effect_track({kSquareTone, kClimb, 0x00, kDecay, 12}, {{"C-5", 30}})},
              {kPsgC, effect_track({kTone, kNone, 0x12, kDecay, 9}, {{"C-4", 30}})}},
             30),
      // menu blip
      effect({{kScc, effect_track({kSineTone, kNone, 0x00, kHold, 12}, {{"E-6", 3}})}}, 3),
      // laser
      effect({{kScc, effect_track({kLaser, kNone, 0x59, kFastDecay, 14}, {{"C-6", 18}})}}, 18),
      // fanfare
      effect({{kScc, effect_track({kOrgan, kNone, kVibrato << 3, kSlowDecay, 13},
                                  {{"C-5", 6}, {"E-5", 6}, {"G-5", 6}, {"C-6", 36}})},
              {kPsgC, effect_track({kTone, kNone, 0x00, kSlowDecay, 10},
                                   {{"G-4", 6}, {"C-5", 6}, {"E-5", 6}, {"G-5", 36}})}},
             54),
  };
}

}  // namespace

SongDescription effects_song() {
  SongDescription song;
  song.title = "convzbl demo: game effects";
  song.speed = 0x11;
  const std::vector<Pattern> patterns = effects();
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    song.pattern(int(p)) = patterns[p];
    song.positions.push_back(uint8_t(p));
  }
  song.stop_position = uint8_t(patterns.size() - 1);
  song.loop_end_position = uint8_t(patterns.size() - 1);
  add_waveforms(song);
  add_macros(song);
  return song;
}

}  // namespace convzbl::demos
