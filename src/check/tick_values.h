#pragma once
// What the target hears in one tick, in a form both sides of the proof fill: the decoder from
// a written module, and the reader of a conversion's tables from what the encoders saw. The
// comparison sets them side by side field by field.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "replay/psg/psg_records.h"
#include "replay/scc/scc_records.h"

namespace convzbl {

using WaveBytes = std::array<uint8_t, 32>;

// Distinct 32-byte waveforms, numbered in order of first insertion.
class WavePool {
 public:
  int32_t insert(const WaveBytes& wave);
  const WaveBytes& at(int32_t index) const { return waves_[std::size_t(index)]; }
  int32_t size() const { return int32_t(waves_.size()); }

 private:
  std::vector<WaveBytes> waves_;
  std::map<WaveBytes, int32_t> index_;
};

constexpr uint8_t kNoSample = 0xFF;

struct SccVoice {
  uint16_t period = 0;         // 12-bit period register
  uint8_t volume = 0;          // 0..15
  int32_t wave = -1;           // index into the pool; -1: no waveform yet
  uint8_t sample = kNoSample;  // sample played from its file (0..15), kNoSample: none
};

struct ToneVoice {
  uint16_t period = 0;  // 12-bit tone period
  uint8_t volume = 0;   // 0..15, 16 = envelope
  uint8_t mixer = 0;    // bit 0 tone on, bit 1 noise on
};

struct TickValues {
  std::array<SccVoice, kSccChannels> scc{};
  std::array<ToneVoice, kToneChannels> tone{};
  uint8_t noise_period = 0;  // 0..31
  uint8_t marker = 0;        // 1..15 when the tick carries a marker, else 0
  uint16_t envelope_period = 0;
  uint8_t shape = 0;  // the envelope shape register
  bool shape_written = false;
};

// A song module played from its first position through its last, once.
struct SongStreams {
  std::vector<TickValues> ticks;
  std::vector<uint32_t> position_ticks;  // first tick of each position
  uint32_t loop_position = 0;            // the position the song loops back to
  WavePool waves;
};

// One sound effect: the ticks of its one channel (SCC channel 4 or tone channel C).
struct EffectTick {
  // SCC effects
  uint16_t period = 0;
  uint8_t volume = 0;
  int32_t wave = -1;
  // PSG effects
  bool tone_on = false, noise_on = false, envelope_on = false;
  uint8_t noise_period = 0;
  uint16_t envelope_period = 0;
  uint8_t shape = 0;
  bool shape_written = false;
  bool marker = false;  // the effect's marker falls in this tick
};

struct Effect {
  int32_t position = -1;  // the song position it was taken from; -1 when not known
  std::vector<EffectTick> ticks;
};

struct EffectStreams {
  std::vector<Effect> scc;
  std::vector<Effect> psg;
  WavePool waves;
};

}  // namespace convzbl
