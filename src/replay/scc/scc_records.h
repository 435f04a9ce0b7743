#pragma once
// Per-channel SCC records and the SCC register image. The snapshot tables and the recording
// of a tick rely on their layouts, which the compiler checks here and where they are used.

#include <cstdint>

namespace convzbl {

constexpr int kSccChannels = 5;

struct SccChannel {
  uint32_t wave_macro;  // instrument + 1 in bits 0-4, 0x40 restart pending, 0x80 free-running
  uint32_t wave_speed;  // speed mask of the wave macro and sample frames
  uint32_t wave_pos;
  uint32_t fx_param;
  uint32_t fx_phase;
  uint32_t wave_a;
  uint32_t wave_b;
  uint32_t wave_load;  // low byte: 0 none, 1..16 bank waveform, 17+ own waveform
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
  uint32_t instrument;
};
static_assert(sizeof(SccChannel) == 88);

// The flags the logs keep come first, in the order of their bits in SccTickFlagBits, so
// recording a tick packs the eight bytes without moving any.
struct SccTickFlags {
  uint8_t wave_macro_started;   // 0
  uint8_t note_set;             // 1
  uint8_t arp_restarted;        // 2
  uint8_t bend_restarted;       // 3
  uint8_t vol_macro_restarted;  // 4
  uint8_t slide_set;            // 5
  uint8_t wave_loaded;          // 6
  uint8_t fx_params_set;        // 7
  uint8_t volume_set;           // 8: read by no stage, so not logged
  uint8_t fx_command;           // 9: a command byte, not a flag
};
static_assert(sizeof(SccTickFlags) == 10);

struct SccSampleTick {
  uint8_t state;  // sample_state of this tick, 0 when no sample plays
  uint8_t kind;   // playback kind 0..3; kept between ticks
};
static_assert(sizeof(SccSampleTick) == 2);

struct SccSampleEvents {
  uint8_t started;
  uint8_t stopped;
  uint8_t kind_changed;  // kind 2 became kind 1
  uint8_t speed_set;     // wave_speed set while a sample plays
};
static_assert(sizeof(SccSampleEvents) == 4);

struct SccRegisters {
  uint8_t wave[kSccChannels][32];   // offsets 0..159
  uint8_t period[kSccChannels][2];  // offsets 160..169: low byte, high nibble
  uint8_t volume[kSccChannels];     // offsets 170..174
  uint8_t enable;                   // offset 175
};
static_assert(sizeof(SccRegisters) == 176);

}  // namespace convzbl
