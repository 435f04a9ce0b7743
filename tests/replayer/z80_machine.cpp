/*
 * Runs Z80 code on the z80ex core and catches its chip writes, so a caller can load bytes, call a
 * routine and then read what the chips hold. The core reaches memory and ports through the static
 * callbacks, which get the machine back from the user pointer. Memory, chip registers and the
 * selected AY register persist from one call to the next.
 */
#include "replayer/z80_machine.h"

#include <z80ex/z80ex.h>

#include <cstring>

namespace convzbl::testing {

namespace {
constexpr uint16_t kSccFirst = 0xB800;
constexpr uint16_t kSccEnd = 0xB8B0;
constexpr uint8_t kAySelectPort = 0xA0;
constexpr uint8_t kAyWritePort = 0xA1;
constexpr uint8_t kAyShapeRegister = 13;
// The stack the routine is called with, and the address its final return comes back to.
constexpr uint16_t kStackTop = 0xFFF0;
constexpr uint16_t kReturnAddress = 0xFFF8;
}  // namespace

Z80Machine::Z80Machine() : memory_(0x10000, 0) {
  cpu_ = z80ex_create(read_memory, this, write_memory, this, read_port, this, write_port, this,
                      read_interrupt_vector, this);
}

Z80Machine::~Z80Machine() { z80ex_destroy(cpu_); }

// Stores straight into memory, past the SCC window and the stray-write check; addresses wrap after
// FFFFh.
void Z80Machine::load(uint16_t address, const std::vector<uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) memory_[(address + i) & 0xFFFF] = bytes[i];
}

int64_t Z80Machine::call(uint16_t address, const Z80Registers& r, int64_t step_limit) {
  z80ex_set_reg(cpu_, regAF, uint16_t(r.a << 8));
  z80ex_set_reg(cpu_, regBC, r.bc);
  z80ex_set_reg(cpu_, regDE, r.de);
  z80ex_set_reg(cpu_, regHL, r.hl);
  // The return address lies low byte first at FFEEh, as a CALL would leave it, so the final RET
  // pops FFF8h.
  z80ex_set_reg(cpu_, regSP, uint16_t(kStackTop - 2));
  memory_[kStackTop - 2] = kReturnAddress & 0xFF;
  memory_[kStackTop - 1] = kReturnAddress >> 8;
  z80ex_set_reg(cpu_, regPC, address);
  int64_t tstates = 17;  // the CALL that would have brought us here
  for (int64_t steps = 0; steps < step_limit; ++steps) {
    tstates += z80ex_step(cpu_);
    // z80ex can step a prefix byte on its own; type 0 means a whole instruction has ended.
    if (z80ex_get_reg(cpu_, regPC) == kReturnAddress && z80ex_last_op_type(cpu_) == 0) {
      return tstates;
    }
  }
  return -1;
}

bool Z80Machine::take_shape_written() {
  const bool written = shape_written_;
  shape_written_ = false;
  return written;
}

uint8_t Z80Machine::read_memory(_z80_cpu_context*, uint16_t address, int, void* self) {
  return static_cast<Z80Machine*>(self)->memory_[address];
}

void Z80Machine::write_memory(_z80_cpu_context*, uint16_t address, uint8_t value, void* self) {
  Z80Machine& m = *static_cast<Z80Machine*>(self);
  if (address >= kSccFirst && address < kSccEnd) {
    // The offset indexes the struct's raw bytes, B880h giving byte 128, so its layout must match
    // the chip's register map.
    reinterpret_cast<uint8_t*>(&m.scc_)[address - kSccFirst] = value;
    return;
  }
  const bool stack = address >= kStackTop - 0x100 && address < kStackTop;
  // Only the first stray address is kept, and the write still takes place. The 256 bytes below the
  // stack top are exempt.
  if (!stack && (address < m.write_first_ || address >= m.write_end_) && m.stray_write_ < 0) {
    m.stray_write_ = address;
  }
  m.memory_[address] = value;
}

uint8_t Z80Machine::read_port(_z80_cpu_context*, uint16_t, void*) { return 0xFF; }

void Z80Machine::write_port(_z80_cpu_context*, uint16_t port, uint8_t value, void* self) {
  Z80Machine& m = *static_cast<Z80Machine*>(self);
  // The machine decodes only the low byte of the port address.
  if ((port & 0xFF) == kAySelectPort) m.ay_selected_ = value;
  if ((port & 0xFF) == kAyWritePort && m.ay_selected_ < 16) {
    m.ay_[m.ay_selected_] = value;
    // Set even when the value is unchanged, since any write to register 13 restarts the envelope.
    if (m.ay_selected_ == kAyShapeRegister) m.shape_written_ = true;
  }
}

uint8_t Z80Machine::read_interrupt_vector(_z80_cpu_context*, void*) { return 0xFF; }

}  // namespace convzbl::testing
