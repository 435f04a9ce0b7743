#pragma once
// The module sfx0 of a sound-effect bank: the compiled effects as labelled byte tables, SCC
// effects (nc00, nc01, ...) first, then PSG effects (ny00, ...), numbered per chip. A chip
// without effects gets no heading. Appends to the output buffer.

#include <cstdint>

#include "compile/stream_tables.h"
#include "output/output_buffer.h"
#include "song/song_model.h"

namespace convzbl {

void write_effect_module(const SongHeader& header, const StreamTables& scc,
                         int32_t scc_effect_count, const StreamTables& tone,
                         int32_t psg_effect_count, OutputBuffer& out);

}  // namespace convzbl
