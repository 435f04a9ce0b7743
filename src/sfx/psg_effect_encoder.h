#pragma once
// One PSG sound effect (tone channel C of bank 0) as the effect player reads it: per tick
// the marker 64 once in the whole effect, a flag byte and the register values it announces:
//   bit 0      volume (register 10) follows
//   bits 1-2   tone: 0 off, 2 on with the same period, 1 new low byte, 3 new low and high byte
//   bits 3-4   noise: 0 off, 1 on, 3 on with a new period (register 6) following
//   bits 5-6   envelope: 0 off or unchanged, 1 new low byte, 3 new low and high byte
//   bit 7      envelope shape (register 13) follows
// The effect ends with 16. Neither field ever holds 2, so neither 64 nor 16 reads as a flag
// byte.
//
// Registers are read as the tone, noise and envelope preparations leave them.

#include <cstdint>
#include <span>

#include "common/status.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

constexpr int32_t kPsgEffectBufferBytes = 4096;

// Writes the bytes of the effect into work and their count into length; fails when they do
// not fit.
Status encode_psg_effect(const SnapshotTables& ticks, const Segment& effect,
                         std::span<uint8_t> work, int32_t& length);

}  // namespace convzbl
