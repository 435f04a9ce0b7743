// convzbl: converts a tracker song into an assembler module for the replay routine.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/console.h"
#include "common/short_run_settings.h"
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

namespace {

using namespace convzbl;

int fail(const Status& status) {
  print_line(status.message());
  return 1;
}

// The run after the banner. Inputs are loaded kit first, so an unreadable kit ends the run
// before the song is opened; a file that is not a song ends it quietly with nothing written.
int run(Conversion& conversion) {
  const RunSettings& settings = conversion.settings;
  if (settings.song_file.empty()) return fail(Status::fail("No inputfile"));
  const std::string output_name = output_file_name(settings.song_file);

  std::vector<uint8_t> kit_file;
  std::string kit_base;
  if (!settings.kit_file.empty()) {
    Status status = load_file(settings.kit_file, kit_file);
    if (status.is_ok()) status = parse_kit(kit_file, conversion.kit);
    if (!status.is_ok()) return fail(status);
    kit_base = kit_base_name(settings.kit_file);
  }

  std::vector<uint8_t> song_file;
  Status status = load_file(settings.song_file, song_file);
  SongVerdict verdict = SongVerdict::rejected;
  if (status.is_ok()) status = parse_song(song_file, conversion.song, verdict);
  if (!status.is_ok()) return fail(status);

  // The module and the sample files are written as one batch, so they share the disk's
  // flushes; "Okido!" follows each file as it takes its place.
  std::vector<OutputFile> files;
  if (verdict == SongVerdict::accepted) {
    status = run_conversion(conversion);
    if (status.is_ok()) status = add_output_file(output_name, conversion.output, files);
    if (!status.is_ok()) return fail(status);
    // The module is still written, as it always was, but a build that converts without
    // checking must hear that it cannot play.
    if (conversion.song_data_bytes > kSongDataReach) {
      print_diagnostic("convzbl", "warning: " + song_data_past_reach(conversion.song_data_bytes));
    }
  }
  const ExportedSamples samples = exported_samples(settings, conversion.kit);
  add_sample_files(samples, kit_base, files);
  const FileWritten okido = [](std::size_t) { print_line("Okido!"); };
  status = write_files(files, okido);
  return status.is_ok() ? 0 : fail(status);
}

}  // namespace

int main(int argc, char** argv) {
  settle_for_a_short_run();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) print_line("");
  print_line("Zembrel SCC+ song converter - v0.55");
  if (args.empty()) {
    print_line("\nUsage:\nconvzbl songfile [samplekitfile] [arguments]");
    return 0;
  }
  auto conversion = std::make_unique<Conversion>();
  conversion->settings = parse_command_line(args);
  // The conversion's tables are dozens of reservations of their own. The system takes them
  // all back in one step when the process ends, much faster than unmapping each here, so the
  // conversion is not torn down: std::exit leaves this frame, and the pointer in it, as it is.
  std::exit(run(*conversion));
}
