#pragma once
// One conversion owns every table a run fills: the inputs, the replay's snapshots, the
// compiled streams and the output buffer. Stages receive the parts they read and write.

#include <cstdint>
#include <memory>

#include "compile/position_table.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "compile/waves/wave_tables.h"
#include "output/output_buffer.h"
#include "replay/snapshot_tables.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"
#include "song/song_model.h"

namespace convzbl {

struct Conversion {
  RunSettings settings;
  SongModel song;
  SampleKit kit;
  SnapshotTables ticks;
  PositionTable positions;
  WaveTables waves;
  SccDeltas scc_deltas;
  ToneDeltas tone_deltas;
  EnvelopeDeltas envelope_deltas;
  StreamTables scc{kSccStreamLimits};
  StreamTables tone{kToneStreamLimits};
  StreamTables noise{kNoiseStreamLimits};
  StreamTables envelope{kEnvelopeStreamLimits};
  int32_t scc_effect_count = 0;  // sound-effect mode: effects stored as parts of scc
  int32_t psg_effect_count = 0;  // sound-effect mode: effects stored as parts of tone
  OutputBuffer output;
  int64_t song_data_bytes = 0;  // song mode: the module's .sd file, once it is written
};

}  // namespace convzbl
