/*
 * Lowers the recorded PSG and SCC volumes in place by table lookup, one table row per level from 1
 * to 8. Both passes cover ticks below tick_count and leave the log untouched for a level outside
 * that range. Because they overwrite the registers, a second run reduces again, and volume deltas
 * must be taken afterwards to match.
 */
#include "compile/volume_reduction.h"

#include <array>
#include <cstdint>

namespace convzbl {

namespace {

using VolumeMap = std::array<std::array<uint8_t, 16>, 8>;  // row = level - 1

// Level 1 changes nothing. Higher levels may silence quiet volumes: level 8 turns 1 to 3 into 0
// and 15 into 11.
constexpr VolumeMap kPsgVolumeMap = {{
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
    {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
    {0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
    {0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
    {0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    {0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    {0, 0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
}};

// Unlike the PSG table, level 1 already lowers: 15 becomes 14, and at level 8 it becomes 7.
constexpr VolumeMap kSccVolumeMap = {{
    {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
    {0, 1, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10, 11, 12, 13},
    {0, 1, 1, 2, 3, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12},
    {0, 1, 1, 2, 2, 3, 4, 5, 5, 6, 7, 7, 8, 9, 10, 11},
    {0, 1, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7, 8, 9, 10},
    {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 6, 6, 7, 7, 8, 9},
    {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8},
    {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7},
}};

constexpr int kFirstToneVolumeRegister = 8;
constexpr uint8_t kEnvelopeVolume = 16;

bool valid_level(int level) {
  return level >= 1 && level <= 8;
}

}  // namespace

void reduce_psg_volumes(SnapshotTables& ticks, int psg_level) {
  if (!valid_level(psg_level)) return;
  const auto& row = kPsgVolumeMap[std::size_t(psg_level - 1)];
  for (uint32_t t = 0; t < ticks.tick_count; ++t) {
    uint8_t* registers = ticks.psg_registers_log.at(t).bank[0];
    for (int r = kFirstToneVolumeRegister; r < kFirstToneVolumeRegister + 3; ++r) {
      const uint8_t v = registers[r];
      // Volume 16 hands the channel to the envelope; masked with 15 it would read entry 0 and mute
      // the channel.
      if (v == 0 || v == kEnvelopeVolume) continue;
      // The mask keeps the index within the row's 16 entries. At level 4, volume 10 becomes 8.
      registers[r] = row[v & 15];
    }
  }
}

void reduce_scc_volumes(SnapshotTables& ticks, int scc_level) {
  if (!valid_level(scc_level)) return;
  const auto& row = kSccVolumeMap[std::size_t(scc_level - 1)];
  for (uint32_t t = 0; t < ticks.tick_count; ++t) {
    SccControlRegisters& registers = ticks.scc_registers_log.at(t);
    for (int k = 0; k < kSccChannels; ++k) {
      const SccSampleTick& sample = ticks.scc_sample_tick_log.at(t, k);
      // A channel whose state or kind is 0 at this tick keeps its recorded volume, even a nonzero
      // one.
      if (sample.state == 0 || sample.kind == 0) continue;
      const uint8_t v = registers.volume[k];
      if (v != 0) registers.volume[k] = row[v & 15];
    }
  }
}

}  // namespace convzbl
