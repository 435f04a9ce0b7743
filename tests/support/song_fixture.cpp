/*
 * Builds the file bytes from a description and runs the real parser on them, so later stages are
 * tested on models made the way the converter makes them.
 */
#include "support/song_fixture.h"

#include "song/kit_parser.h"
#include "song/song_parser.h"

namespace convzbl::testing {

using namespace convzbl::demos;

::testing::AssertionResult parse_into(const SongDescription& description, SongModel& song) {
  const Bytes file = build_song(description);
  // Starts as rejected, so only a verdict the parser sets to accepted can pass.
  SongVerdict verdict = SongVerdict::rejected;
  const Status status = parse_song(file, song, verdict);
  if (!status.is_ok()) return ::testing::AssertionFailure() << status.message();
  if (verdict != SongVerdict::accepted) return ::testing::AssertionFailure() << "song rejected";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult parse_kit_into(const KitDescription& description, SampleKit& kit) {
  const Bytes file = build_kit(description);
  const Status status = parse_kit(file, kit);
  if (!status.is_ok()) return ::testing::AssertionFailure() << status.message();
  // An ok status alone is not enough: the kit must also be marked valid.
  if (!kit.valid) return ::testing::AssertionFailure() << "kit not valid";
  return ::testing::AssertionSuccess();
}

}  // namespace convzbl::testing
