#pragma once
// One SCC sound effect as the effect player reads it: per tick a first byte (period low
// byte, volume or 0), the marker 128 once in the whole effect, a control byte (bit 4 wave
// unchanged, bit 5 volume follows, bit 6 period unchanged, bits 0-3 period high nibble when
// the period changed, bit 7 always clear), the volume when it changed and the 32 waveform
// bytes when the waveform changed; the effect ends with 255, 255, which no control byte can
// be taken for.
//
// The period is read as the SCC stream preparation leaves it (held through silence).

#include <cstdint>
#include <span>

#include "common/status.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// No effect of up to 1024 ticks exceeds it: 35 bytes a tick, the marker and the end mark.
constexpr int32_t kSccEffectBufferBytes = 36864;

// Writes the bytes of the effect into work and their count into length; fails when they do
// not fit.
Status encode_scc_effect(const SnapshotTables& ticks, const Segment& effect,
                         std::span<uint8_t> work, int32_t& length);

}  // namespace convzbl
