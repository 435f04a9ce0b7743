#pragma once
// Finds the kit samples the replay started on some SCC channel.

#include "replay/snapshot_tables.h"
#include "song/sample_kit.h"

namespace convzbl {

// Sets kit.used and kit.samples_used from the recorded ticks and returns samples_used.
// A kit that is not valid has no used samples.
bool scan_used_samples(const SnapshotTables& ticks, SampleKit& kit);

}  // namespace convzbl
