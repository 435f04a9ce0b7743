/*
 * Turns a wave list's byte codes into one waveform number per tick. A tick first uses up the
 * running step, its rest and the queued repeats, and reads a new code only when all three counters
 * are zero. start_list demands that same state.
 */
#include "check/wave_list_player.h"

namespace convzbl {

Status WaveListPlayer::start_list(uint32_t address) {
  if (steps_ > 0 || rest_ > 0 || repeats_ > 0) {
    return Status::fail("Wave list before " + hex_address(address) + " runs past its position");
  }
  pc_ = address;
  base_ = -1;
  step_byte_ = 0;
  ended_ = false;
  return Status::ok();
}

// A step byte: n ticks that each move one waveform on (or back), then z ticks of no change.
void WaveListPlayer::load_step(uint8_t b) {
  // 0x53, for example, gives two ticks back, then three of rest.
  steps_ = (b >> 3) & 7;
  rest_ = b & 7;
  dir_ = (b & 0x40) ? -1 : 1;
}

Status WaveListPlayer::tick(const ModuleMemory& memory) {
  if (steps_ == 0 && rest_ == 0 && repeats_ > 0) {
    --repeats_;
    load_step(step_byte_);
  }
  if (steps_ > 0) {
    --steps_;
    current += dir_;
    return Status::ok();
  }
  if (rest_ > 0) {
    --rest_;
    return Status::ok();
  }
  if (ended_) return Status::ok();
  const uint32_t at = pc_;
  uint8_t b = 0;
  Status status = memory.byte(pc_++, b);
  if (!status.is_ok()) return status;
  if (b == 0) {
    ended_ = true;
  } else if (b < 0x80) {
    if ((b & 0x38) == 0) return Status::fail("Wave step without steps at " + hex_address(at));
    step_byte_ = b;
    load_step(b);
    // The tick that reads a code already plays its first move.
    --steps_;
    current += dir_;
  } else if (b < 0xA0) {
    rest_ = b & 31;
  } else if (b < 0xC0) {
    if (step_byte_ == 0) return Status::fail("Wave repeat without a step at " + hex_address(at));
    // 0xA2 plays the step three more times: once from here, twice queued.
    repeats_ = b & 31;
    load_step(step_byte_);
    --steps_;
    current += dir_;
  } else if ((b & 0xF0) == 0xD0) {
    if (base_ < 0) return Status::fail("Wave list returns to no waveform at " + hex_address(at));
    current = base_;
    rest_ = b & 15;
  } else if (b < 0xF0) {
    uint8_t low = 0;
    status = memory.byte(pc_++, low);
    if (!status.is_ok()) return status;
    // Bit 5 becomes bit 8 of the number: 0xE2 0x05 sets waveform 261 and holds it two more ticks.
    current = base_ = ((b & 0x20) << 3) | low;
    rest_ = b & 15;
  } else {
    return Status::fail("Unknown wave list code at " + hex_address(at));
  }
  return Status::ok();
}

}  // namespace convzbl
