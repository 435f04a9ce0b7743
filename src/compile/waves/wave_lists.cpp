/*
 * Turns the recorded ticks into encoded wave lists, one per channel and position, and maps each
 * channel and position to the list that stands for it. The positions are checked before anything
 * is written to the wave tables. The sequences are then built, renumbered and, on request,
 * reordered in place, and only their final numbers are encoded. Identical lists are found on the
 * encoded bytes, so that search has to follow the encoding.
 */
#include <array>
#include <cstring>
#include <string>

#include "compile/waves/wave_collection.h"  // build_wave_lists
#include "compile/waves/wave_hash.h"
#include "compile/waves/wave_list_encoding.h"
#include "compile/waves/wave_reorder.h"
#include "compile/waves/wave_sequences.h"

namespace convzbl {

namespace {

// Must stay a power of two, because slots are taken with a mask of kListIndexSlots - 1.
constexpr int kListIndexSlots = 4096;  // over three times kMaxWaveLists

// The lists are read tick by tick from the logs, so the positions must tile the recorded
// ticks from the first to the last, each short enough for one list.
Status check_positions(const SnapshotTables& ticks, const PositionTable& positions) {
  const int pn = positions.pn;
  if (pn < 0 || pn > kMaxPositions) {
    return Status::fail("Too many positions for the wave lists: " + std::to_string(pn) +
                        " (at most " + std::to_string(kMaxPositions) + ")");
  }
  int64_t next = 0;
  for (int p = 0; p < pn; ++p) {
    if (positions.pos_length[p] > kWaveSeqTicks) {
      return Status::fail("Position " + std::to_string(p) + " lasts " +
                          std::to_string(positions.pos_length[p]) +
                          " ticks; a wave list holds at most " + std::to_string(kWaveSeqTicks));
    }
    // Starts of 0, 64 and 96 fit lengths of 64, 32 and any third length; a gap or an overlap fails
    // here.
    if (positions.pos_start[p] != next || positions.pos_length[p] < 0) {
      return Status::fail("Wave lists: the positions do not follow the recorded ticks");
    }
    next += positions.pos_length[p];
  }
  // With no positions this passes whatever the tick count is, and no lists are built.
  if (pn > 0 && next != int64_t(ticks.tick_count)) {
    return Status::fail("Wave lists: the positions do not follow the recorded ticks");
  }
  return Status::ok();
}

bool same_list(const WaveTables& waves, int m, int n) {
  return waves.wave_list_length[m] == waves.wave_list_length[n] &&
         std::memcmp(waves.list_bytes(m), waves.list_bytes(n), waves.wave_list_length[n]) == 0;
}

// Each list points at the first list with the same bytes; only such first lists are indexed.
void find_identical_lists(WaveTables& waves) {
  std::array<int16_t, kListIndexSlots> index{};  // list + 1, 0 when empty
  for (int n = 0; n < waves.wave_list_count; ++n) {
    const uint64_t h = hash_bytes(waves.list_bytes(n), std::size_t(waves.wave_list_length[n]));
    int slot = int(h & (kListIndexSlots - 1));
    while (index[slot] != 0 && !same_list(waves, index[slot] - 1, n)) {
      slot = (slot + 1) & (kListIndexSlots - 1);
    }
    if (index[slot] == 0) {
      index[slot] = int16_t(n + 1);
      // The smallest list number represents its group: if list 2 equals list 0, the entries for 0,
      // 1, 2 become 0, 1, 0.
      waves.wave_list_same[n] = n;
    } else {
      waves.wave_list_same[n] = index[slot] - 1;
    }
  }
}

}  // namespace

Status build_wave_lists(const SnapshotTables& ticks, const PositionTable& positions,
                        bool wave_optimisation, WaveTables& waves) {
  // The steps below index the logs and the fixed-size lists by position start and length without
  // bounds checks of their own.
  Status checked = check_positions(ticks, positions);
  if (!checked.is_ok()) return checked;

  build_wave_sequences(ticks, positions, waves);
  number_used_waveforms(waves);
  if (wave_optimisation) {
    reorder_waveforms(ticks, positions, waves);
    // Reordering moves table entries but keeps wave_count, so wave_lookup could not tell from the
    // count that its index is stale.
    index_waveforms(waves);
  }
  for (int n = 0; n < kSccChannels * positions.pn; ++n) {
    waves.wave_list_length[n] =
        encode_wave_list(waves.seq(n), waves.wave_list_info[n].tick_count, waves.list_bytes(n));
  }
  find_identical_lists(waves);
  for (int ch = 0; ch < kSccChannels; ++ch) {
    for (int p = 0; p < positions.pn; ++p) {
      waves.wave_track[ch][p] = waves.wave_list_same[ch * positions.pn + p];
    }
  }
  return Status::ok();
}

}  // namespace convzbl
