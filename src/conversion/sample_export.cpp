#include "conversion/sample_export.h"

#include "conversion/file_names.h"

namespace convzbl {

ExportedSamples exported_samples(const RunSettings& settings, const SampleKit& kit) {
  ExportedSamples files;
  if (settings.sfx_mode || !kit.valid || !kit.samples_used) return files;
  for (int j = 0; j < 16; ++j) {
    const bool wanted = (kit.used[j] && !settings.instrument_samples[j]) || settings.export_all;
    if (!wanted) continue;
    // A negative length (start words out of order) gives an empty file; reads go through
    // kit.byte so they never leave the sample data area.
    std::vector<uint8_t>& bytes = files[j].emplace();
    for (int32_t i = 0; i < kit.length[j]; ++i) bytes.push_back(kit.byte(kit.start[j] + i));
  }
  return files;
}

void add_sample_files(const ExportedSamples& samples, const std::string& kit_base_name,
                      std::vector<OutputFile>& files) {
  for (int j = 0; j < 16; ++j) {
    if (samples[j]) files.push_back({sample_file_name(kit_base_name, j), *samples[j]});
  }
}

}  // namespace convzbl
