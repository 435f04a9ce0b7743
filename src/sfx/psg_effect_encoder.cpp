#include "sfx/psg_effect_encoder.h"

#include <string>

#include "sfx/effect_bytes.h"
#include "sfx/effect_selection.h"

namespace convzbl {
namespace {

constexpr uint32_t kVolumeChanged = 1;
constexpr uint32_t kShapeChanged = 0x80;
constexpr uint32_t kMarker = 0x100;
constexpr uint8_t kMarkerByte = 64;
constexpr uint8_t kEndByte = 16;

// Periods start at -1, so the first tick with the tone (or envelope) on always sends both
// bytes: the routine's register holds nothing of this effect yet. (An envelope period can
// have the high byte 255, so that byte is not compared with the -1.)
struct PsgEffectState {
  int32_t volume = -1;
  int32_t tone_period = -1;
  int32_t envelope_period = -1;
  uint8_t noise_period = 255;
  uint8_t shape = 255;
  bool marker_written = false;
};

enum class PeriodStep { off, same, low_byte, both_bytes };

PeriodStep period_step(bool on, int32_t period, int32_t& previous) {
  if (!on) return PeriodStep::off;
  if (period == previous) return PeriodStep::same;
  const bool high_changed = previous < 0 || ((period >> 8) & 0xFF) != ((previous >> 8) & 0xFF);
  previous = period;
  return high_changed ? PeriodStep::both_bytes : PeriodStep::low_byte;
}

uint32_t tone_code(PeriodStep step) {
  switch (step) {
    case PeriodStep::off:
      return 0;
    case PeriodStep::same:
      return 2;
    case PeriodStep::low_byte:
      return 1;
    case PeriodStep::both_bytes:
      return 3;
  }
  return 0;
}

// An envelope that runs on unchanged needs nothing from the player, so it shares code 0
// with an envelope that is off.
uint32_t envelope_code(PeriodStep step) {
  switch (step) {
    case PeriodStep::off:
    case PeriodStep::same:
      return 0;
    case PeriodStep::low_byte:
      return 1;
    case PeriodStep::both_bytes:
      return 3;
  }
  return 0;
}

}  // namespace

Status encode_psg_effect(const SnapshotTables& ticks, const Segment& effect,
                         std::span<uint8_t> work, int32_t& length) {
  PsgEffectState state;
  EffectBytes out(work);
  for (int32_t i = 0; i < effect.length; ++i) {
    const uint32_t t = static_cast<uint32_t>(effect.first_tick + i);
    const uint8_t* reg = ticks.psg_registers_log.at(t).bank[0];
    const uint32_t mixer = ticks.psg_channel_log.at(t, kPsgEffectChannel).mixer_mode & 0xFF;
    const bool tone_on = (mixer & 1) != 0;
    const bool noise_on = (mixer & 2) != 0;
    const bool envelope_on = (mixer & 4) != 0;

    uint32_t flags = 0;
    if (reg[10] != state.volume) {
      flags |= kVolumeChanged;
      state.volume = reg[10];
    }
    const uint32_t tone = tone_code(period_step(tone_on, reg[4] + 256 * reg[5], state.tone_period));
    flags |= tone << 1;
    uint32_t noise = 0;
    if (noise_on) {
      noise = 1;
      if (reg[6] != state.noise_period) {
        noise = 3;
        state.noise_period = reg[6];
      }
    }
    flags |= noise << 3;
    const uint32_t envelope =
        envelope_code(period_step(envelope_on, reg[11] + 256 * reg[12], state.envelope_period));
    flags |= envelope << 5;
    if (envelope_on && reg[13] != state.shape) {
      flags |= kShapeChanged;
      state.shape = reg[13];
    }
    // Markers are notes on tone channel B, which no effect plays on.
    if (ticks.psg_tick_flags_log.at(t, 1).note_taken != 0) flags |= kMarker;

    if ((flags & kMarker) && !state.marker_written) {
      out.put(kMarkerByte);
      state.marker_written = true;
    }
    out.put(static_cast<uint8_t>(flags & 255));
    if (flags & kVolumeChanged) out.put(reg[10]);
    if (tone == 1 || tone == 3) out.put(reg[4]);
    if (tone == 3) out.put(reg[5]);
    if (noise == 3) out.put(reg[6]);
    if (envelope == 1 || envelope == 3) out.put(reg[11]);
    if (envelope == 3) out.put(reg[12]);
    if (flags & kShapeChanged) out.put(reg[13]);
  }
  out.put(kEndByte);

  if (out.overflowed()) {
    return Status::fail("PSG sound effect at position " + std::to_string(effect.position) +
                        " needs more than " + std::to_string(work.size()) + " bytes");
  }
  length = out.length();
  return Status::ok();
}

}  // namespace convzbl
