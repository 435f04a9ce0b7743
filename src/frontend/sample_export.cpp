#include "frontend/sample_export.h"

#include "frontend/command_line.h"
#include "frontend/console.h"
#include "frontend/file_io.h"

namespace convzbl {

Status export_samples(const RunSettings& settings, const SampleKit& kit,
                      const std::string& kit_base_name, OutputBuffer& out,
                      FileSystem& file_system) {
  if (settings.sfx_mode || !kit.valid || !kit.samples_used) return Status::ok();
  for (int j = 0; j < 16; ++j) {
    const bool wanted = (kit.used[j] && !settings.instrument_samples[j]) || settings.export_all;
    if (!wanted) continue;
    out.clear();
    // A negative length (start words out of order) gives an empty file; reads go through
    // kit.byte so they never leave the sample data area.
    for (int32_t i = 0; i < kit.length[j]; ++i) out.append(kit.byte(kit.start[j] + i));
    Status status = write_output_file(sample_file_name(kit_base_name, j), out, file_system);
    if (!status.is_ok()) return status;
    print_line("Okido!");
  }
  return Status::ok();
}

}  // namespace convzbl
