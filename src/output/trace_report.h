#pragma once
// The replay trace (-r): one comment line per recorded tick showing what every SCC and PSG
// channel does, as the snapshots stand after compilation, then a dump of the collected
// waveforms. Every line is empty or a comment, so the module still assembles.

#include "compile/waves/wave_tables.h"
#include "output/output_buffer.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

void write_trace_report(const SnapshotTables& ticks, const WaveTables& waves,
                        bool wave_optimisation, OutputBuffer& out);

}  // namespace convzbl
