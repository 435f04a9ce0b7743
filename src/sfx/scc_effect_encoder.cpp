/*
 * Turns a run of SCC snapshots into bytes by writing, per tick, only what differs from what the
 * player already holds. SccEffectState mirrors the player; comparing a tick with it yields a set
 * of change bits, which decide the control byte and the bytes around it. EffectBytes collects the
 * output and is asked about overflow once, after the end mark.
 */
#include "sfx/scc_effect_encoder.h"

#include <algorithm>
#include <array>
#include <string>

#include "sfx/effect_bytes.h"
#include "sfx/effect_selection.h"

namespace convzbl {
namespace {

// The first three bits, times 16, land on control bits 4 to 6; kMarker would land on bit 7 and is
// masked off there.
constexpr uint32_t kWaveChanged = 1;
constexpr uint32_t kVolumeChanged = 2;
constexpr uint32_t kPeriodChanged = 4;
constexpr uint32_t kMarker = 8;
constexpr uint8_t kMarkerByte = 128;
constexpr uint8_t kEndByte = 255;

// What the player assumes when an effect starts: no volume, no period and the waveform of
// 0, 255 pairs, so the first audible tick loads its waveform unless it is that very pattern.
struct SccEffectState {
  int32_t volume = -1;
  int32_t period = -1;
  std::array<uint8_t, 32> wave = [] {
    std::array<uint8_t, 32> w{};
    for (std::size_t i = 1; i < w.size(); i += 2) w[i] = 255;
    return w;
  }();
  bool marker_written = false;
};

}  // namespace

Status encode_scc_effect(const SnapshotTables& ticks, const Segment& effect,
                         std::span<uint8_t> work, int32_t& length) {
  SccEffectState state;
  EffectBytes out(work);
  for (int32_t i = 0; i < effect.length; ++i) {
    const uint32_t t = static_cast<uint32_t>(effect.first_tick + i);
    const SccControlRegisters& regs = ticks.scc_registers_log.at(t);
    const int32_t volume = regs.volume[kSccEffectChannel];
    const uint8_t period_high = regs.period[kSccEffectChannel][1];
    const int32_t period = regs.period[kSccEffectChannel][0] + 256 * period_high;
    const uint8_t* wave = ticks.scc_wave(t, kSccEffectChannel);

    uint32_t changes = 0;
    if (volume != state.volume) {
      changes |= kVolumeChanged;
      state.volume = volume;
    }
    // A tick with note 0 leaves the held period alone, so a difference is sent at the next tick
    // that has a note.
    if (ticks.scc_channel_log.at(t, kSccEffectChannel).note != 0 && period != state.period) {
      changes |= kPeriodChanged;
      state.period = period;
    }
    // A silent tick sends no waveform and keeps the old one in the state, so the change is still
    // found when the volume returns.
    if (volume != 0 && !std::equal(state.wave.begin(), state.wave.end(), wave)) {
      changes |= kWaveChanged;
      std::copy(wave, wave + 32, state.wave.begin());
    }
    // Markers are notes on SCC channel 3, which no effect plays on.
    if (ticks.scc_tick_flags_log.at(t, 3).note_set != 0) changes |= kMarker;

    // The XOR with 80 inverts the wave and period bits but not the volume bit: nothing changed
    // gives 80, only the volume 112, all three 32.
    const uint8_t control = static_cast<uint8_t>(((changes * 16) & 112) ^ 80);
    const bool marker_now = (changes & kMarker) != 0 && !state.marker_written;
    if (marker_now) state.marker_written = true;

    if (changes & kPeriodChanged) {
      out.put(static_cast<uint8_t>(period & 255));
      if (marker_now) out.put(kMarkerByte);
      out.put(static_cast<uint8_t>((period_high & 15) | control));
      if (changes & kVolumeChanged) out.put(static_cast<uint8_t>(volume));
    } else {
      // Volume takes the first byte here; control bit 5 tells a new volume 0 from the filler 0.
      out.put((changes & kVolumeChanged) ? static_cast<uint8_t>(volume) : 0);
      if (marker_now) out.put(kMarkerByte);
      out.put(control);
    }
    if (changes & kWaveChanged) {
      for (int b = 0; b < 32; ++b) out.put(wave[b]);
    }
  }
  out.put(kEndByte);
  out.put(kEndByte);

  if (out.overflowed()) {
    return Status::fail("SCC sound effect at position " + std::to_string(effect.position) +
                        " needs more than " + std::to_string(work.size()) + " bytes");
  }
  length = out.length();
  return Status::ok();
}

}  // namespace convzbl
