#pragma once
// Hand-filled tables for writing song modules in tests: every table the module writer reads,
// with helpers that add parts and lists the way the stream compiler leaves them.

#include <cstdint>
#include <string>
#include <vector>

#include "compile/position_table.h"
#include "compile/stream_tables.h"
#include "compile/waves/wave_tables.h"
#include "output/song_module.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"
#include "song/song_model.h"

namespace convzbl::testing {

using Bytes = std::vector<uint8_t>;

// Appends a part that is used once and written on its own (referenced, not inlined).
inline int32_t add_part(StreamTables& stream, const Bytes& bytes) {
  const int32_t part = stream.segment_count++;
  stream.part_offset[part] = stream.part_pool_fill;
  stream.part_length[part] = int32_t(bytes.size());
  for (uint8_t b : bytes) stream.part_pool[stream.part_pool_fill++] = b;
  stream.part_same[part] = part;
  stream.share_flag[part] = 0;
  stream.share_part[part] = 0;
  stream.share_offset[part] = 0;
  stream.own_length[part] = int32_t(bytes.size());
  stream.part_refs[part] = 1;
  stream.part_inlined[part] = 0;
  return part;
}

// Appends a part whose last bytes are those of owner from offset on.
inline int32_t add_sharing_part(StreamTables& stream, const Bytes& bytes, int32_t owner,
                                int32_t offset, int32_t own_length) {
  const int32_t part = add_part(stream, bytes);
  stream.share_flag[part] = 1;
  stream.share_part[part] = owner;
  stream.share_offset[part] = offset;
  stream.own_length[part] = own_length;
  stream.part_refs[owner] += 1;
  return part;
}

// Appends a list; same names the earlier list with the same bytes, or -1 for a new one.
inline int32_t add_list(StreamTables& stream, const Bytes& bytes, int32_t same = -1) {
  const int32_t list = stream.list_count++;
  stream.list_offset[list] = stream.list_pool_fill;
  stream.list_length[list] = int32_t(bytes.size());
  stream.list_channel[list] = 0;
  stream.list_same[list] = same < 0 ? list : same;
  for (uint8_t b : bytes) stream.list_pool[stream.list_pool_fill++] = b;
  return list;
}

inline int32_t add_wave_list(WaveTables& waves, const Bytes& bytes, int32_t same = -1) {
  const int32_t list = waves.wave_list_count++;
  waves.wave_list_length[list] = int32_t(bytes.size());
  waves.wave_list_same[list] = same < 0 ? list : same;
  for (std::size_t i = 0; i < bytes.size(); ++i) waves.list_bytes(list)[i] = bytes[i];
  return list;
}

struct ModuleFixture {
  SongHeader header;
  RunSettings settings;
  std::string song_file = "tune.sng";
  SampleKit kit;
  WaveTables waves;
  PositionTable positions;
  int32_t start_position = 0;
  int32_t restart_position = 0;
  StreamTables scc{kSccStreamLimits};
  StreamTables tone{kToneStreamLimits};
  StreamTables noise{kNoiseStreamLimits};
  StreamTables envelope{kEnvelopeStreamLimits};

  SongModuleInput input() const {
    return SongModuleInput{header,         settings,         song_file, kit,  waves, positions,
                           start_position, restart_position, scc,       tone, noise, envelope};
  }
};

}  // namespace convzbl::testing
