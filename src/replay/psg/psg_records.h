#pragma once
// PSG records: tone channels, noise and AM channels, their per-tick flags and the register
// image of two AY banks (only bank 0 is driven). Layouts are those of the snapshot tables.

#include <cstdint>

namespace convzbl {

constexpr int kPsgChannels = 6;  // 0-2 bank 0, 3-5 bank 1
constexpr int kPsgBanks = 2;
constexpr int kToneChannels = 3;

struct PsgChannel {
  uint32_t ins_macro;  // 0 none, else entry + 1; bit 7 free-running
  uint32_t ins_pos;
  uint32_t mixer_mode;  // bit 0 tone, bit 1 noise, bit 2 envelope
  uint32_t env_control;
  uint32_t shape_cmd;  // shape command + 1 for this tick, 0 none
  uint32_t note;       // note x 2; 0 = silent
  uint32_t arp_macro;
  uint32_t arp_pos;
  uint32_t slide_mode;
  uint32_t slide_speed;
  uint32_t slide_step;
  uint32_t slide_offset;
  uint32_t bend_macro;
  uint32_t bend_pos;
  uint32_t vol_macro;
  uint32_t vol_fade;
  uint32_t vol_pos;
  uint32_t volume;
};
static_assert(sizeof(PsgChannel) == 72);

struct PsgTickFlags {
  uint8_t ins_macro_restarted;  // 0
  uint8_t note_taken;           // 1
  uint8_t arp_restarted;        // 2
  uint8_t bend_restarted;       // 3
  uint8_t vol_macro_restarted;  // 4
  uint8_t volume_set;           // 5
  uint8_t slide_set;            // 6
  uint8_t mixer_set;            // 7
  uint8_t mixer_value;          // 8: the mode set directly, 0..7
};
static_assert(sizeof(PsgTickFlags) == 9);

// The noise and the AM channel share one layout.
struct NoiseChannel {
  uint32_t macro;  // 0 none, else entry + 1; bit 7 free-running
  uint32_t pos;
  uint32_t base;
  uint32_t value;
};
static_assert(sizeof(NoiseChannel) == 16);
using AmChannel = NoiseChannel;

struct PsgAuxFlags {
  uint8_t noise_macro_set, noise_value_set, am_macro_set, am_value_set, shape_written;
};
static_assert(sizeof(PsgAuxFlags) == 5);

struct PsgRegisters {
  uint8_t bank[kPsgBanks][16];  // AY registers 0..15 of each bank
};
static_assert(sizeof(PsgRegisters) == 32);

}  // namespace convzbl
