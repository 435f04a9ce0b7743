/*
 * Takes a song description through building, parsing, conversion and decoding in memory, stopping
 * at the first step that fails. The steps share one Conversion, which holds the settings, kit,
 * song and output.
 */
#include "replayer/converted_song.h"

#include <memory>

#include "cli/command_line.h"
#include "conversion/conversion_run.h"
#include "conversion/sample_export.h"
#include "song/kit_parser.h"
#include "song/song_parser.h"

namespace convzbl::testing {

::testing::AssertionResult convert(const demos::SongDescription& song,
                                   const demos::KitDescription* kit,
                                   const std::vector<std::string>& args, Converted& converted) {
  auto conversion = std::make_unique<Conversion>();
  Conversion& c = *conversion;
  c.settings = parse_command_line(args);
  if (kit != nullptr) {
    const Status status = parse_kit(demos::build_kit(*kit), c.kit);
    if (!status.is_ok()) return ::testing::AssertionFailure() << status.message();
  }
  // Starts as rejected, so only a parser that sets accepted lets the song through. An ok status is
  // not enough by itself.
  SongVerdict verdict = SongVerdict::rejected;
  Status status = parse_song(demos::build_song(song), c.song, verdict);
  if (!status.is_ok()) return ::testing::AssertionFailure() << status.message();
  if (verdict != SongVerdict::accepted) return ::testing::AssertionFailure() << "song rejected";
  status = run_conversion(c);
  if (!status.is_ok()) return ::testing::AssertionFailure() << "conversion: " << status.message();
  // The sample files as the conversion left the kit: it marks the samples the song used.
  converted.samples = exported_samples(c.settings, c.kit);
  // The length is given explicitly, so a zero byte in the output would not cut the text short.
  const std::string text(reinterpret_cast<const char*>(c.output.data()), c.output.output_length());
  status = check_module(c, text, converted.samples, converted.outcome);
  if (!status.is_ok()) return ::testing::AssertionFailure() << "decoding: " << status.message();
  // An ok status only says that the check ran to its end; a mismatch it found is in the outcome.
  if (converted.outcome.difference) {
    return ::testing::AssertionFailure() << describe(*converted.outcome.difference);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace convzbl::testing
