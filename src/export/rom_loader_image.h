#pragma once
// The cartridge loader (replayer/rom/loader.asm) as pasmo assembles it, and the addresses of
// its parameter block, which the ROM writer fills. The image sits at `origin` in the ROM's
// address space (4000h-BFFFh); each address below is one of its words (param_mode a byte).

#include <cstdint>
#include <vector>

namespace convzbl {

struct RomLoaderImage {
  uint16_t origin;
  uint16_t param_mode;       // 0: a song, 1: an effect bank
  uint16_t param_data;       // the song data or the bank (HL of the routine's init)
  uint16_t param_waves;      // the waveforms (DE)
  uint16_t param_samples;    // the table of 16 sample addresses (BC)
  uint16_t param_copy_size;  // bytes from 8000h on that boot copies into the SCC+ RAM
  uint16_t param_effects;    // the effect sequence: a count, then A and frames (word) each
  uint16_t vec_init, vec_tick, vec_stop, vec_sfx_init, vec_start_effect;  // routine entries
  uint16_t param_effect_counts;  // the bank's SCC effects (high byte) and PSG effects (BC)
  std::vector<uint8_t> bytes;
};

const RomLoaderImage& rom_loader_image();

}  // namespace convzbl
