/*
 * Converts a described song in-process, decodes the resulting module and reports the first stage
 * that fails as a gtest failure. plays_as_song parses the kit and song into one Conversion, runs
 * it, then hands check_module either that run's own output or the files written_module collected
 * from a run of the program. The in-process conversion takes place in both cases, because the
 * check compares the module with what that Conversion recorded.
 */
#include "support/round_trip.h"

#include <memory>

#include "cli/check_run.h"
#include "cli/command_line.h"
#include "conversion/conversion_run.h"
#include "conversion/file_names.h"
#include "conversion/sample_export.h"
#include "song/kit_parser.h"
#include "song/song_parser.h"

namespace convzbl::testing {

using namespace convzbl::demos;

::testing::AssertionResult plays_as_song(const SongDescription& song, const KitDescription* kit,
                                         const std::vector<std::string>& args,
                                         const WrittenModule* written, CheckOutcome* outcome_out) {
  auto conversion = std::make_unique<Conversion>();
  Conversion& c = *conversion;
  c.settings = parse_command_line(args);
  if (kit != nullptr) {
    const Status status = parse_kit(build_kit(*kit), c.kit);
    if (!status.is_ok()) return ::testing::AssertionFailure() << status.message();
  }
  // Parsing gives two answers: the status tells of an error, the verdict whether the song was
  // taken. Starting from rejected means that a verdict left unset counts as a failure.
  SongVerdict verdict = SongVerdict::rejected;
  Status status = parse_song(build_song(song), c.song, verdict);
  if (!status.is_ok()) return ::testing::AssertionFailure() << status.message();
  if (verdict != SongVerdict::accepted) return ::testing::AssertionFailure() << "song rejected";
  status = run_conversion(c);
  if (!status.is_ok()) return ::testing::AssertionFailure() << "conversion: " << status.message();

  const std::string text =
      written != nullptr
          ? written->text
          : std::string(reinterpret_cast<const char*>(c.output.data()), c.output.output_length());
  const SampleFiles samples =
      written != nullptr ? written->samples : exported_samples(c.settings, c.kit);
  // Stands in when the caller wants no outcome. A caller's own outcome is filled before the checks
  // below, so it can be inspected after a mismatch too, but failures above this point leave it
  // untouched.
  CheckOutcome local;
  CheckOutcome& outcome = outcome_out != nullptr ? *outcome_out : local;
  status = check_module(c, text, samples, outcome);
  if (!status.is_ok()) return ::testing::AssertionFailure() << "decoding: " << status.message();
  // The converter counts its song data itself, to warn when references cannot reach it all.
  const ModuleLabel* position = outcome.image.find_label("position");
  // The byte count is compared only for the in-process module, and only when it has a "position"
  // label, which tells which assembled file holds the song data.
  if (written == nullptr && position != nullptr) {
    const std::size_t assembled = outcome.image.files[std::size_t(position->file)].bytes.size();
    if (int64_t(assembled) != c.song_data_bytes) {
      return ::testing::AssertionFailure() << "song data counted as " << c.song_data_bytes
                                           << " bytes, assembled as " << assembled;
    }
  }
  if (outcome.difference) {
    return ::testing::AssertionFailure() << describe(*outcome.difference);
  }
  return ::testing::AssertionSuccess() << outcome.ticks << " ticks match";
}

const std::vector<std::vector<std::string>>& round_trip_option_sets() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::vector<std::string>> sets = {{},
                                                             {"-2"},
                                                             {"-q"},
                                                             {"-m"},
                                                             {"-v"},
                                                             {"-v81"},
                                                             {"-i0"},
                                                             {"-o1"},
                                                             {"-2", "-q", "-m", "-v52"},
                                                             {"-m", "-pC000"},
                                                             {"-r"},
                                                             {"-x"},
                                                             {"-x", "-2"}};
  return sets;
}

WrittenModule written_module(const TempDir& dir, const std::vector<std::string>& args) {
  // The file names are derived from the arguments, so they must be the ones the program was run
  // with, or other files are looked for.
  const RunSettings settings = parse_command_line(args);
  WrittenModule module;
  const std::vector<uint8_t> text = read_file(dir.file(output_file_name(settings.song_file)));
  module.text.assign(text.begin(), text.end());
  if (!settings.kit_file.empty()) {
    const std::string base = kit_base_name(settings.kit_file);
    for (int j = 0; j < 16; ++j) {
      const std::string name = dir.file(sample_file_name(base, j));
      // A sample number without a file is normal and leaves its slot as it was constructed.
      if (std::filesystem::exists(name)) module.samples[j] = read_file(name);
    }
  }
  return module;
}

}  // namespace convzbl::testing
