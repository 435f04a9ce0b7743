#pragma once
// The assembler module of a converted song: the cad macro, the waveforms sent to the .wd
// file, and the song data sent to the .sd file (position table, pattern lists, parts and wave
// lists of the four streams). The labels written here are what the replay routine relies on.

#include <cstdint>
#include <string>
#include <string_view>

#include "compile/position_table.h"
#include "compile/stream_tables.h"
#include "compile/waves/wave_tables.h"
#include "output/output_buffer.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"
#include "song/song_model.h"

namespace convzbl {

// Everything the module is made from, all final when it is written.
struct SongModuleInput {
  const SongHeader& header;      // title
  const RunSettings& settings;   // -m, -p, -q; the sample sets of -i and -o
  const std::string& song_file;  // names the .wd and .sd files
  const SampleKit& kit;          // used-sample flags
  const WaveTables& waves;       // waveforms, wave lists, wave track table
  const PositionTable& positions;
  int32_t start_position;
  int32_t restart_position;  // as the position split left it (doubled when halving)
  const StreamTables& scc;
  const StreamTables& tone;
  const StreamTables& noise;
  const StreamTables& envelope;
};

// Appends the whole module; the buffer marks itself overflowed if it runs full.
void write_song_module(const SongModuleInput& in, OutputBuffer& out);

// The bytes of the song data (the .sd file) that write_song_module describes. The replay
// routine's two-byte references reach only kSongDataReach of them.
int64_t song_data_bytes(const SongModuleInput& in);
constexpr int64_t kSongDataReach = 0x8000;

// What a user is told of song data past that reach.
std::string song_data_past_reach(int64_t bytes);

// The part of the song file name after its last backslash, up to its first "." after that;
// leading "./" and "../" steps are kept and do not end it.
std::string_view module_base_name(std::string_view song_file);

// The position the song loops back to, counted from the first converted position. A restart
// before the start, or at or past the end, loops from the first position, so the loop label
// always names a position that exists.
int32_t loop_index(int32_t start_position, int32_t restart_position, int32_t position_count);

}  // namespace convzbl
