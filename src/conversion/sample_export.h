#pragma once
// The kit samples a song used, as raw files, one per sample, named after the kit.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/file_writer.h"
#include "song/run_settings.h"
#include "song/sample_kit.h"

namespace convzbl {

// The contents of the sample files, by sample number; none where no file is written.
// Nothing is written in sound-effect mode, for a kit that is not valid, or when the song
// started no sample. Otherwise sample j is written when it was used and is not an instrument
// sample, or always with export_all.
using ExportedSamples = std::array<std::optional<std::vector<uint8_t>>, 16>;
ExportedSamples exported_samples(const RunSettings& settings, const SampleKit& kit);

// Adds the sample files to a run's output batch, in sample order; the bytes stay in
// `samples`, which must outlive the batch.
void add_sample_files(const ExportedSamples& samples, const std::string& kit_base_name,
                      std::vector<OutputFile>& files);

}  // namespace convzbl
