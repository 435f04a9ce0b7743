/*
 * Encodes a chip's effects one at a time into a shared work buffer and packs the results back to
 * back in that stream's part pool. The SCC and PSG entry points differ only in the encoder, buffer
 * size and chip name they pass on. The first failure ends the run, with the parts before it
 * already stored.
 */
#include "sfx/effect_parts.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "sfx/psg_effect_encoder.h"
#include "sfx/scc_effect_encoder.h"

namespace convzbl {
namespace {

using EffectEncoder = Status (*)(const SnapshotTables&, const Segment&, std::span<uint8_t>,
                                 int32_t&);

Status store_effects(const char* chip, const SnapshotTables& ticks, EffectEncoder encode,
                     int32_t work_bytes, int32_t effect_count, StreamTables& stream) {
  // Checked before anything is written, so a refused count leaves the stream untouched.
  if (effect_count > kPartCapacity) {
    return Status::fail(std::string("Too many ") + chip +
                        " sound effects: " + std::to_string(effect_count) + ", at most " +
                        std::to_string(kPartCapacity));
  }
  // One work buffer serves every effect of the chip.
  std::vector<uint8_t> work(static_cast<std::size_t>(work_bytes));
  stream.part_pool_fill = 0;
  for (int32_t j = 0; j < effect_count; ++j) {
    const Segment& effect = stream.segments[j];
    int32_t length = 0;
    Status encoded = encode(ticks, effect, work, length);
    if (!encoded.is_ok()) return encoded;
    // Comparing with the room left avoids a sum that could overflow: with 90 of 100 bytes filled,
    // a length of 10 passes and 11 fails.
    if (length > stream.limits.part_pool_bytes - stream.part_pool_fill) {
      return Status::fail(std::string(chip) + " sound effects need more than the " +
                          std::to_string(stream.limits.part_pool_bytes) +
                          " bytes of their part pool (at position " +
                          std::to_string(effect.position) + ")");
    }
    // Lengths 5 and 7 get offsets 0 and 5, and leave the fill at 12.
    stream.part_offset[j] = stream.part_pool_fill;
    stream.part_length[j] = length;
    // Bytes of work past length may be left over from a longer earlier effect.
    std::copy(work.begin(), work.begin() + length, &stream.part_pool[stream.part_pool_fill]);
    stream.part_pool_fill += length;
  }
  return Status::ok();
}

}  // namespace

Status store_scc_effects(const SnapshotTables& ticks, int32_t scc_effect_count, StreamTables& scc) {
  return store_effects("SCC", ticks, encode_scc_effect, kSccEffectBufferBytes, scc_effect_count,
                       scc);
}

Status store_psg_effects(const SnapshotTables& ticks, int32_t psg_effect_count,
                         StreamTables& tone) {
  return store_effects("PSG", ticks, encode_psg_effect, kPsgEffectBufferBytes, psg_effect_count,
                       tone);
}

}  // namespace convzbl
