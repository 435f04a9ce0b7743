#include "cli/convert_program.h"

#include <memory>

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/version.h"
#include "conversion/conversion.h"
#include "conversion/conversion_run.h"
#include "conversion/file_names.h"
#include "conversion/output_file.h"
#include "conversion/sample_export.h"
#include "files/file_reader.h"
#include "files/file_writer.h"
#include "output/song_module.h"
#include "song/kit_parser.h"
#include "song/song_parser.h"

namespace convzbl {

namespace {

int fail(const Status& status) {
  print_line(status.message());
  return 1;
}

// Inputs are loaded kit first, so an unreadable kit ends the run before the song is opened;
// a file that is not a song ends it quietly with nothing written. The module and the sample
// files are written as one batch, each announced as it takes its place.
int convert(Conversion& conversion) {
  const RunSettings& settings = conversion.settings;
  if (settings.song_file.empty()) return fail(Status::fail("No inputfile"));

  std::vector<uint8_t> kit_file;
  if (!settings.kit_file.empty()) {
    Status status = load_file(settings.kit_file, kit_file);
    if (status.is_ok()) status = parse_kit(kit_file, conversion.kit);
    if (!status.is_ok()) return fail(status);
  }
  std::vector<uint8_t> song_file;
  Status status = load_file(settings.song_file, song_file);
  SongVerdict verdict = SongVerdict::rejected;
  if (status.is_ok()) status = parse_song(song_file, conversion.song, verdict);
  if (!status.is_ok()) return fail(status);

  std::vector<OutputFile> files;
  if (verdict == SongVerdict::accepted) {
    status = run_conversion(conversion);
    if (status.is_ok()) {
      status = add_output_file(output_file_name(settings.song_file), conversion.output, files);
    }
    if (!status.is_ok()) return fail(status);
    // The module is written all the same, but a build that converts without checking must
    // hear that it cannot play.
    if (conversion.song_data_bytes > kSongDataReach) {
      print_diagnostic("convzbl", "warning: " + song_data_past_reach(conversion.song_data_bytes));
    }
  }
  const ExportedSamples samples = exported_samples(settings, conversion.kit);
  if (!settings.kit_file.empty()) {
    add_sample_files(samples, kit_base_name(settings.kit_file), files);
  }
  status = write_files(files, [](std::size_t) { print_line("Okido!"); });
  return status.is_ok() ? 0 : fail(status);
}

}  // namespace

int run_convert(const std::vector<std::string>& args) {
  if (args.empty()) print_line("");
  print_line(std::string("Zembrel SCC+ song converter - v") + kVersion);
  if (args.empty()) {
    print_line("\nUsage:\nconvzbl songfile [samplekitfile] [arguments]");
    return 0;
  }
  auto conversion = std::make_unique<Conversion>();
  conversion->settings = parse_command_line(args);
  return convert(*conversion);
}

}  // namespace convzbl
