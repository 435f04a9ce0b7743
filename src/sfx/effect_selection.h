#pragma once
// Sound-effect banks hold at most one SCC effect (channel 4) and one PSG effect (tone
// channel C) per position. Selection finds them: an effect starts with its position, lasts
// while the channel keeps a note and ends early at trailing silence. Each chip's effects are
// numbered from 0 in position order and recorded as segments (position, first tick, length)
// of that chip's stream.

#include <cstdint>

#include "common/status.h"
#include "compile/position_table.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

constexpr int kSccEffectChannel = 4;
constexpr int kPsgEffectChannel = 2;
constexpr int32_t kMaxEffectTicks = 1024;

// Both fail only for an effect longer than kMaxEffectTicks.
Status select_scc_effects(const SnapshotTables& ticks, const PositionTable& positions,
                          StreamTables& scc, int32_t& scc_effect_count);
Status select_psg_effects(const SnapshotTables& ticks, const PositionTable& positions,
                          StreamTables& tone, int32_t& psg_effect_count);

}  // namespace convzbl
