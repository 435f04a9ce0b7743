#include "cli/convert_program.h"

#include <memory>

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/convert_usage.h"
#include "cli/version.h"
#include "conversion/conversion.h"
#include "conversion/conversion_run.h"
#include "conversion/file_names.h"
#include "conversion/input_files.h"
#include "conversion/output_file.h"
#include "conversion/sample_export.h"
#include "conversion/used_samples.h"
#include "files/file_writer.h"
#include "output/song_module.h"

namespace convzbl {

namespace {

constexpr const char* kProgram = "convzbl";

int fail(const Status& status) {
  return report_failure(kProgram, status);
}

// Inputs are loaded kit first, so an unreadable kit ends the run before the song is opened;
// a file that is not a song ends it quietly with nothing written. The module and the sample
// files are written as one batch, each announced as it takes its place.
int convert(Conversion& conversion) {
  const RunSettings& settings = conversion.settings;
  if (settings.song_file.empty()) {
    return fail(Status::fail("No inputfile", "no song file: the first argument is empty"));
  }

  std::vector<uint8_t> kit_file;
  std::vector<std::string> warnings;
  if (!settings.kit_file.empty()) {
    Status status = read_kit_file(settings.kit_file, kit_file, conversion.kit, warnings);
    if (!status.is_ok()) return fail(status);
  }
  std::vector<uint8_t> song_file;
  SongVerdict verdict = SongVerdict::rejected;
  Status status = read_song_file(settings.song_file, song_file, conversion.song, verdict, warnings);
  if (!status.is_ok()) return fail(status);
  print_warnings(kProgram, warnings);

  std::vector<OutputFile> files;
  if (verdict == SongVerdict::accepted) {
    status = run_conversion(conversion);
    if (status.is_ok()) {
      status = add_output_file(output_file_name(settings.song_file), conversion.output, files);
    }
    if (!status.is_ok()) return fail(naming_file(settings.song_file, status));
    // The module is written all the same, but a build that converts without checking must
    // hear that it cannot play.
    if (conversion.song_data_bytes > kSongDataReach) {
      print_warnings(kProgram, {song_data_past_reach(conversion.song_data_bytes)});
    }
    if (auto warning = samples_without_kit(settings, conversion.kit, conversion.ticks)) {
      print_warnings(kProgram, {*warning});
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
  print_line(converter_banner());
  if (args.empty()) {
    print_line("\nUsage:\nconvzbl songfile [samplekitfile] [arguments]");
    return 0;
  }
  CommandLine line = read_command_line(args);
  if (line.request == CommandLineRequest::help) {
    for (const std::string& text : convert_usage()) print_line(text);
    return 0;
  }
  if (line.request == CommandLineRequest::version) return 0;  // the banner says it
  print_warnings(kProgram, line.warnings);
  auto conversion = std::make_unique<Conversion>();
  conversion->settings = std::move(line.settings);
  return convert(*conversion);
}

}  // namespace convzbl
