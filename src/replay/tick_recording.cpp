#include "replay/tick_recording.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace convzbl {

namespace {

// The records keep their flags as bytes, 0 or not; the logs keep them as bits. Packing them
// field by field was the larger part of recording a tick, so the bytes are tested eight at a
// time: bit i of the result is set when byte i is nonzero.
uint8_t nonzero_byte_bits(const uint8_t* bytes) {
  uint64_t x;
  std::memcpy(&x, bytes, sizeof(x));
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t high = (((x & kLow7) + kLow7) | x) & ~kLow7;  // bit 7 of each nonzero byte
  // Moves bit 8i + 7 to bit 56 + i; no two products land on the same bit.
  return uint8_t(((high >> 7) * 0x0102040810204080ull) >> 56);
}

// The same for the four bytes of the sample events.
uint8_t nonzero_byte_bits4(const uint8_t* bytes) {
  uint32_t x;
  std::memcpy(&x, bytes, sizeof(x));
  constexpr uint32_t kLow7 = 0x7F7F7F7Fu;
  const uint32_t high = (((x & kLow7) + kLow7) | x) & ~kLow7;
  return uint8_t(((uint64_t(high >> 7) * 0x10204080ull) >> 28) & 0x0F);
}

// Whether any byte of the five channels' sample events is set.
bool any_nonzero(const SccSampleEvents (&events)[kSccChannels]) {
  static_assert(sizeof(events) == 20);
  uint64_t a, b;
  uint32_t c;
  std::memcpy(&a, &events[0], 8);
  std::memcpy(&b, reinterpret_cast<const uint8_t*>(&events[0]) + 8, 8);
  std::memcpy(&c, reinterpret_cast<const uint8_t*>(&events[0]) + 16, 4);
  return (a | b | c) != 0;
}

// The bit of each flag in the packed logs, as the compiler lays out bit-fields (from bit 0
// up, in the order of declaration); the packing below relies on it. The sample events and
// the PSG flags leave bits unused, which a constant expression cannot cast, but their
// fields are laid out by the same rule.
template <typename Bits, typename Set>
constexpr uint8_t bit_of(Set set) {
  Bits bits{};
  set(bits);
  return std::bit_cast<uint8_t>(bits);
}
// clang 14 cannot yet bit_cast a bit-field in a constant expression; the fuzz build it
// compiles lays bit-fields out by the same ABI rule, which g++ checks here.
#if !defined(__clang__)
static_assert(bit_of<SccTickFlagBits>([](auto& b) { b.wave_macro_started = 1; }) == 0x01);
static_assert(bit_of<SccTickFlagBits>([](auto& b) { b.vol_macro_restarted = 1; }) == 0x10);
static_assert(bit_of<SccTickFlagBits>([](auto& b) { b.slide_set = 1; }) == 0x20);
static_assert(bit_of<SccTickFlagBits>([](auto& b) { b.fx_params_set = 1; }) == 0x80);
#endif
// And the byte of each flag in the records.
static_assert(offsetof(SccTickFlags, slide_set) == 5 && offsetof(SccTickFlags, wave_loaded) == 6 &&
              offsetof(SccTickFlags, fx_params_set) == 7 &&
              offsetof(SccTickFlags, volume_set) == 8);
static_assert(offsetof(SccSampleEvents, speed_set) == 3);
static_assert(offsetof(PsgTickFlags, volume_set) == 5 && offsetof(PsgTickFlags, slide_set) == 6);

// Byte i is bit i; volume_set (byte 8) is left out.
SccTickFlagBits flag_bits(const SccTickFlags& f) {
  return std::bit_cast<SccTickFlagBits>(nonzero_byte_bits(&f.wave_macro_started));
}

SccSampleEventBits event_bits(const SccSampleEvents& e) {
  return std::bit_cast<SccSampleEventBits>(nonzero_byte_bits4(&e.started));
}

// Bytes 0-4 are bits 0-4; volume_set (byte 5) is left out, slide_set (byte 6) is bit 5, and
// mixer_set and mixer_value are not logged.
PsgTickFlagBits flag_bits(const PsgTickFlags& f) {
  const uint8_t n = nonzero_byte_bits(&f.ins_macro_restarted);
  return std::bit_cast<PsgTickFlagBits>(uint8_t((n & 0x1F) | ((n >> 1) & 0x20)));
}

}  // namespace

void record_scc_tick(const SccState& scc, uint32_t t, SnapshotTables& ticks) {
  // Most ticks start or stop no sample on any channel.
  const bool sample_events = any_nonzero(scc.sample_events);
  for (int n = 0; n < kSccChannels; ++n) {
    const SccChannel& c = scc.channel[n];
    ticks.scc_channel_log.at(t, n) = {uint8_t(c.wave_macro), uint8_t(c.wave_speed),
                                      uint8_t(c.note)};
    ticks.scc_tick_flags_log.at(t, n) = flag_bits(scc.flags[n]);
    ticks.scc_sample_tick_log.at(t, n) = scc.sample_tick[n];
    ticks.scc_sample_events_log.at(t, n) =
        sample_events ? event_bits(scc.sample_events[n]) : SccSampleEventBits{};
  }
  for (int n = 0; n < kSccChannels; ++n) {
    if (t > 0 && (scc.wave_kept >> n) & 1) {
      ticks.repeat_scc_wave(t, n);
    } else {
      ticks.set_scc_wave(t, n, scc.registers.wave[n]);
    }
  }

  SccControlRegisters& control = ticks.scc_registers_log.at(t);
  std::memcpy(control.period, scc.registers.period, sizeof(control.period));
  std::memcpy(control.volume, scc.registers.volume, sizeof(control.volume));
  control.enable = scc.registers.enable;
}

void record_psg_tick(const PsgState& psg, uint32_t t, SnapshotTables& ticks) {
  PsgToneTick* tones = &ticks.psg_channel_log.at(t);
  PsgTickFlagBits* tone_flags = &ticks.psg_tick_flags_log.at(t);
  for (int p = 0; p < kToneChannels; ++p) {
    const PsgChannel& c = psg.channel[p];
    tones[p] = {uint8_t(c.mixer_mode), uint8_t(c.note)};
    tone_flags[p] = flag_bits(psg.flags[p]);
  }
  ticks.psg_aux_flags_log.at(t) = psg.aux[0];
  PsgBank0Registers bank0;
  std::memcpy(bank0.bank[0], psg.registers.bank[0], sizeof(bank0.bank[0]));
  ticks.psg_registers_log.at(t) = bank0;
}

}  // namespace convzbl
