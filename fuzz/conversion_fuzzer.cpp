// Fuzz target: one whole run on arbitrary song and kit bytes with options taken from the input
// (fuzz_input.h), in the order the program takes: kit, song, conversion, module, samples.
// Every outcome is fine except a crash, a sanitizer report, a leak or a hang.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/command_line.h"
#include "conversion/conversion.h"
#include "conversion/conversion_run.h"
#include "conversion/file_names.h"
#include "conversion/output_file.h"
#include "conversion/sample_export.h"
#include "files/file_writer.h"
#include "fuzz/discarding_file_system.h"
#include "fuzz/fuzz_input.h"
#include "song/kit_parser.h"
#include "song/song_parser.h"

using namespace convzbl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzzing::FuzzInput input = fuzzing::read_fuzz_input({data, size});
  auto conversion = std::make_unique<Conversion>();
  conversion->settings = parse_command_line(input.arguments);
  const RunSettings& settings = conversion->settings;
  fuzzing::DiscardingFileSystem disk;

  if (!settings.kit_file.empty() && !parse_kit(input.kit, conversion->kit).is_ok()) return 0;
  SongVerdict verdict = SongVerdict::rejected;
  if (!parse_song(input.song, conversion->song, verdict).is_ok()) return 0;
  std::vector<OutputFile> files;
  if (verdict == SongVerdict::accepted) {
    Status status = run_conversion(*conversion);
    if (status.is_ok()) {
      status = add_output_file(output_file_name(settings.song_file), conversion->output, files);
    }
    if (!status.is_ok()) return 0;
  }
  const ExportedSamples samples = exported_samples(settings, conversion->kit);
  add_sample_files(samples, kit_base_name(settings.kit_file), files);
  write_files(files, nullptr, disk);
  return 0;
}
