#pragma once
// The proof run on a test's song: the song converted in-process with convzbl's arguments,
// its module decoded and compared tick by tick with what the encoders saw.
//
//   EXPECT_TRUE(plays_as_song(song, &kit, {"tune.sng", "kit.smp", "-q"}));
//
// By default the module is the one the in-process conversion writes, with the sample files
// it would export; a test that ran the real program passes the module text and the sample
// files it wrote instead. A song the converter rejects, or cannot convert, fails with the
// converter's message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/module_decoder.h"
#include "cli/check_run.h"
#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "support/temp_dir.h"

namespace convzbl::testing {

using namespace convzbl::demos;

struct WrittenModule {
  std::string text;
  SampleFiles samples;
};

// `outcome`, when given, receives the decoded module and the verdict.
::testing::AssertionResult plays_as_song(const SongDescription& song, const KitDescription* kit,
                                         const std::vector<std::string>& args,
                                         const WrittenModule* written = nullptr,
                                         CheckOutcome* outcome = nullptr);

// The convzbl option sets the demos are proven under: each option alone where it shapes the
// module, a mixed set, effects.
const std::vector<std::vector<std::string>>& round_trip_option_sets();

// The module and sample files a run of the real program left in dir (args as it was given).
WrittenModule written_module(const TempDir& dir, const std::vector<std::string>& args);

}  // namespace convzbl::testing
