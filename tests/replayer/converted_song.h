#pragma once
// A song built from its description, converted and checked in-process as zblcheck does it,
// with the sample files convzbl would export beside the module:
//
//   Converted c;
//   ASSERT_TRUE(convert(demo_song(), &kit, {"demo.sng", "demo.smp"}, c));
//
// Fails with the converter's or the checker's message, or the first difference the checker
// found between the module and the song.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/module_decoder.h"
#include "cli/check_run.h"
#include "demos/kit_builder.h"
#include "demos/song_builder.h"

namespace convzbl::testing {

struct Converted {
  CheckOutcome outcome;
  SampleFiles samples;
};

::testing::AssertionResult convert(const demos::SongDescription& song,
                                   const demos::KitDescription* kit,
                                   const std::vector<std::string>& args, Converted& converted);

}  // namespace convzbl::testing
