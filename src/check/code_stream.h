#pragma once
// Reads the codes of one channel's pattern list the way the replay routine does: inline codes
// are read in place; a byte with bit 0 set where a code starts is a two-byte reference. In
// the list it calls the part it names, which runs until its end byte 0 and returns after the
// reference; inside a part it jumps into the tail of another part, which ends the same way.

#include <cstdint>

#include "check/module_memory.h"
#include "common/status.h"

namespace convzbl {

// The distance from 4000h that a two-byte reference holds: its first byte carries bits
// 8-14 (shifted left once, bit 0 set), its second byte bits 0-7. Fifteen bits name an
// address within any 32 KiB window, so a reference is read as the address of the song data
// that has this distance: 4000h + distance, or that plus 8000h (modulo 10000h) when the
// data lies there.
uint32_t reference_distance(uint8_t first, uint8_t second);

class CodeStream {
 public:
  explicit CodeStream(const ModuleMemory& memory) : memory_(&memory) {}

  void start_list(uint32_t address);
  // The first byte of the next code, after following references and part ends.
  Status code_start(uint8_t& first);
  // An operand byte of the current code.
  Status operand(uint8_t& value);
  // Address of the byte code_start returned last (for messages).
  uint32_t code_address() const { return code_address_; }

 private:
  const ModuleMemory* memory_;
  uint32_t pc_ = 0;
  uint32_t return_pc_ = 0;
  bool in_part_ = false;
  uint32_t code_address_ = 0;
};

}  // namespace convzbl
