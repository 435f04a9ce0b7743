#pragma once
// The replay routine (replayer/zblplay.asm) as the cartridge holds it, assembled by pasmo from
// replayer/rom/routine.asm: its image at `origin` in the ROM's page 1 and its entry points.

#include <cstdint>
#include <vector>

namespace convzbl {

struct RomRoutineImage {
  uint16_t origin = 0;
  uint16_t init = 0, tick = 0, stop = 0, sfx_init = 0, start_effect = 0;
  std::vector<uint8_t> bytes;
};

const RomRoutineImage& rom_routine_image();

}  // namespace convzbl
