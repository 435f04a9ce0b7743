#pragma once
// Finds the kit samples the replay started on some SCC channel.

#include <array>
#include <optional>
#include <string>

#include "replay/snapshot_tables.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"

namespace convzbl {

// The kit samples the replay started on some SCC channel, whether or not there is a kit.
std::array<bool, 16> started_samples(const SnapshotTables& ticks);

// Sets kit.used and kit.samples_used from the recorded ticks and returns samples_used.
// A kit that is not valid has no used samples.
bool scan_used_samples(const SnapshotTables& ticks, SampleKit& kit);

// After a conversion without a valid kit: a warning line when the song started samples
// nonetheless, since a kit was most likely forgotten. None when the kit is valid.
std::optional<std::string> samples_without_kit(const RunSettings& settings, const SampleKit& kit,
                                               const SnapshotTables& ticks);

}  // namespace convzbl
