#include "frontend/sample_export.h"

#include "frontend/command_line.h"
#include "frontend/console.h"
#include "frontend/file_io.h"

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

Status export_samples(const RunSettings& settings, const SampleKit& kit,
                      const std::string& kit_base_name, OutputBuffer& out,
                      FileSystem& file_system) {
  const ExportedSamples files = exported_samples(settings, kit);
  for (int j = 0; j < 16; ++j) {
    if (!files[j]) continue;
    out.clear();
    for (const uint8_t byte : *files[j]) out.append(byte);
    Status status = write_output_file(sample_file_name(kit_base_name, j), out, file_system);
    if (!status.is_ok()) return status;
    print_line("Okido!");
  }
  return Status::ok();
}

}  // namespace convzbl
