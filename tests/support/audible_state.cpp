/*
 * Compares two frames of SCC and PSG registers in two ways. The first goes voice by voice and
 * skips what a silent voice leaves unheard, and names the first difference. The second compares
 * stored values without masking any bits.
 */
#include "support/audible_state.h"

#include <cstring>

namespace convzbl::testing {

namespace {

constexpr int kToneChannels = 3;

// A noise bit in register 7 that is clear means on: channel 1 uses bit 4 (8 << 1) and the volume
// in register 9.
bool noise_heard(const ChipFrame& f) {
  for (int k = 0; k < kToneChannels; ++k) {
    if ((f.ay[8 + k] & 31) != 0 && (f.ay[7] & (8 << k)) == 0) return true;
  }
  return false;
}

bool envelope_heard(const ChipFrame& f) {
  for (int k = 0; k < kToneChannels; ++k) {
    // Bit 4 of a volume register hands the channel's level to the envelope.
    if ((f.ay[8 + k] & 16) != 0) return true;
  }
  return false;
}

}  // namespace

std::string audible_difference(const ChipFrame& e, const ChipFrame& a) {
  for (int k = 0; k < kSccChannels; ++k) {
    const std::string voice = "SCC " + std::to_string(k);
    const bool e_on = (e.scc.enable >> k & 1) && (e.scc.volume[k] & 15);
    const bool a_on = (a.scc.enable >> k & 1) && (a.scc.volume[k] & 15);
    if (e_on != a_on) return voice + " on";
    // Both agree on being off or on by now, so one check is enough.
    if (!e_on) continue;
    if ((e.scc.volume[k] & 15) != (a.scc.volume[k] & 15)) return voice + " volume";
    if (e.scc.period[k][0] != a.scc.period[k][0] ||
        (e.scc.period[k][1] & 15) != (a.scc.period[k][1] & 15)) {
      return voice + " period";
    }
    if (std::memcmp(e.scc.wave[k], a.scc.wave[k], 32) != 0) return voice + " waveform";
  }
  for (int k = 0; k < kToneChannels; ++k) {
    const std::string voice = "PSG " + std::string(1, char('A' + k));
    const int volume = e.ay[8 + k] & 31;
    // Five bits, so that following the envelope counts as a volume of its own.
    if (volume != (a.ay[8 + k] & 31)) return voice + " volume";
    if (volume == 0) continue;
    const bool tone = (e.ay[7] & (1 << k)) == 0;
    if (tone != ((a.ay[7] & (1 << k)) == 0)) return voice + " tone switch";
    if ((e.ay[7] & (8 << k)) != (a.ay[7] & (8 << k))) return voice + " noise switch";
    if (tone && (e.ay[2 * k] != a.ay[2 * k] || (e.ay[2 * k + 1] & 15) != (a.ay[2 * k + 1] & 15))) {
      return voice + " period";
    }
  }
  // Asking one frame is enough: volumes, and the switches of sounding channels, are known to match
  // here.
  if (noise_heard(e) && (e.ay[6] & 31) != (a.ay[6] & 31)) return "noise period";
  if (envelope_heard(e)) {
    if (e.ay[11] != a.ay[11] || e.ay[12] != a.ay[12]) return "envelope period";
    // Writing the shape register restarts the envelope even with an unchanged value, so the write
    // itself is compared.
    if (e.ay_shape_written != a.ay_shape_written) return "envelope restart";
    if (e.ay_shape_written && (e.ay[13] & 15) != (a.ay[13] & 15)) return "envelope shape";
  }
  return "";
}

bool same_written_registers(const ChipFrame& e, const ChipFrame& a) {
  if (std::memcmp(&e.scc, &a.scc, sizeof e.scc) != 0) return false;
  for (int reg = 0; reg < 13; ++reg) {
    if (e.ay[reg] != a.ay[reg]) return false;
  }
  if (e.ay_shape_written != a.ay_shape_written) return false;
  return !e.ay_shape_written || e.ay[13] == a.ay[13];
}

}  // namespace convzbl::testing
