/*
 * Walks one channel's codes: start_list sets the address, code_start resolves references and end
 * bytes until it finds a real code, and operand then reads the bytes after it.
 */
#include "check/code_stream.h"

namespace convzbl {

namespace {
// References and part ends followed in a row without a code between them. A module that
// needs more loops through its own references.
constexpr int kMaxJumpsPerCode = 256;
}  // namespace

uint32_t reference_distance(uint8_t first, uint8_t second) {
  return (uint32_t(first >> 1) << 8) | second;
}

void CodeStream::start_list(uint32_t address) {
  pc_ = address;
  in_part_ = false;
}

Status CodeStream::code_start(uint8_t& first) {
  for (int jumps = 0; jumps <= kMaxJumpsPerCode; ++jumps) {
    const uint32_t at = pc_;
    Status status = memory_->byte(at, first);
    if (!status.is_ok()) return status;
    if (first & 1) {
      uint8_t second = 0;
      status = memory_->byte(at + 1, second);
      if (!status.is_ok()) return status;
      const uint32_t distance = reference_distance(first, second);
      uint32_t target = 0x4000 + distance;
      // The 4000h window wins when it holds the target. Bytes 81h 10h give distance 4010h, so
      // 8010h is tried first, then 0010h.
      if (!memory_->holds(target)) target = (0xC000 + distance) & 0xFFFF;
      if (!memory_->holds(target)) {
        return Status::fail("Reference at " + hex_address(at) + " leads outside the song data");
      }
      // Only a call from the list saves the return address. Jumps between parts keep it, so one
      // address is enough and no stack is needed.
      if (!in_part_) return_pc_ = at + 2;
      in_part_ = true;
      pc_ = target;
      continue;
    }
    if (first == 0) {
      if (!in_part_) return Status::fail("End byte inside a pattern list at " + hex_address(at));
      in_part_ = false;
      // Back in the list after the reference; the loop goes on, since another reference may follow
      // directly.
      pc_ = return_pc_;
      continue;
    }
    code_address_ = at;
    ++pc_;
    return Status::ok();
  }
  return Status::fail("References loop without a code near " + hex_address(pc_));
}

Status CodeStream::operand(uint8_t& value) {
  Status status = memory_->byte(pc_, value);
  if (status.is_ok()) ++pc_;
  return status;
}

}  // namespace convzbl
