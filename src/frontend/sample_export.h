#pragma once
// Writes the kit samples a song used as raw files, one per sample, named after the kit.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "frontend/file_system.h"
#include "output/output_buffer.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"

namespace convzbl {

// The contents of the files export_samples writes, by sample number; none where no file is
// written.
using ExportedSamples = std::array<std::optional<std::vector<uint8_t>>, 16>;
ExportedSamples exported_samples(const RunSettings& settings, const SampleKit& kit);

// Nothing is written in sound-effect mode, for a kit that is not valid, or when the song
// started no sample. Otherwise sample j is written when it was used and is not an
// instrument sample, or always with export_all. Each file goes through `out`, which is
// emptied first, and "Okido!" is printed after it. Stops at the first file that fails; as
// every file is replaced in one step, each sample file is then either complete or as it was.
Status export_samples(const RunSettings& settings, const SampleKit& kit,
                      const std::string& kit_base_name, OutputBuffer& out,
                      FileSystem& file_system = system_file_system());

}  // namespace convzbl
