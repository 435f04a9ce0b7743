#pragma once
// Reads one SCC channel's wave lists tick by tick: which waveform of the module's waveform
// block the channel plays. The current waveform carries from position to position; the
// base that 0xD0 codes return to belongs to one list.

#include <cstdint>

#include "check/module_memory.h"
#include "common/status.h"

namespace convzbl {

struct WaveListPlayer {
  int32_t current = -1;  // waveform number in the block, -1 before the first set

  // A new position's list; fails when the previous one still had ticks to play.
  Status start_list(uint32_t address);
  Status tick(const ModuleMemory& memory);

 private:
  uint32_t pc_ = 0;
  int32_t base_ = -1;
  uint32_t steps_ = 0, rest_ = 0, repeats_ = 0;
  int dir_ = 1;
  uint8_t step_byte_ = 0;
  bool ended_ = false;

  void load_step(uint8_t b);
};

}  // namespace convzbl
