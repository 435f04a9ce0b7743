#pragma once
// A Z80 with 64 KiB of RAM and the two sound chips as the replay routine sees them: the AY
// behind ports A0h (register select) and A1h (data), the SCC+ registers at B800h-B8AFh. Writes
// to the SCC+ window go to its registers and leave the memory below unchanged; everything
// else is plain memory. The machine records what the chips hold, not how they sound.

#include <array>
#include <cstdint>
#include <vector>

#include "replay/scc/scc_records.h"

struct _z80_cpu_context;

namespace convzbl::testing {

struct Z80Registers {
  uint8_t a = 0;
  uint16_t bc = 0, de = 0, hl = 0;
};

class Z80Machine {
 public:
  Z80Machine();
  ~Z80Machine();
  Z80Machine(const Z80Machine&) = delete;
  Z80Machine& operator=(const Z80Machine&) = delete;

  void load(uint16_t address, const std::vector<uint8_t>& bytes);
  uint8_t peek(uint16_t address) const { return memory_[address]; }

  // Calls the routine at `address` with these registers and runs it until it returns.
  // Returns the T-states it took (the call and the return included), or -1 when it did not
  // return within `step_limit` instructions.
  int64_t call(uint16_t address, const Z80Registers& registers, int64_t step_limit = 1'000'000);

  const SccRegisters& scc() const { return scc_; }
  const std::array<uint8_t, 16>& ay() const { return ay_; }
  // Register 13 was written since the last call of this function.
  bool take_shape_written();
  // Memory writes outside the RAM the routine may write: the first address, or -1.
  void allow_writes(uint16_t first, uint16_t end) { write_first_ = first, write_end_ = end; }
  int32_t stray_write() const { return stray_write_; }

 private:
  static uint8_t read_memory(_z80_cpu_context*, uint16_t address, int, void* self);
  static void write_memory(_z80_cpu_context*, uint16_t address, uint8_t value, void* self);
  static uint8_t read_port(_z80_cpu_context*, uint16_t port, void* self);
  static void write_port(_z80_cpu_context*, uint16_t port, uint8_t value, void* self);
  static uint8_t read_interrupt_vector(_z80_cpu_context*, void* self);

  _z80_cpu_context* cpu_;
  std::vector<uint8_t> memory_;
  SccRegisters scc_{};
  std::array<uint8_t, 16> ay_{};
  uint8_t ay_selected_ = 0;
  bool shape_written_ = false;
  uint32_t write_first_ = 0, write_end_ = 0x10000;
  int32_t stray_write_ = -1;
};

}  // namespace convzbl::testing
