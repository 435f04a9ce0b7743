#pragma once
// From a description to a parsed model in one step, for tests of the stages after parsing:
//
//   SongDescription description;
//   description.pattern(0).tracks[0] = {short_event(0, 0x31)};
//   auto song = std::make_unique<SongModel>();
//   ASSERT_TRUE(parse_into(description, *song));
//
//   SampleKit kit;
//   ASSERT_TRUE(parse_kit_into(kit_description, kit));
//
// Both fail the assertion with the parser's message when the file is not accepted.

#include <gtest/gtest.h>

#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "song/sample_kit.h"
#include "song/song_model.h"

namespace convzbl::testing {

using namespace convzbl::demos;

::testing::AssertionResult parse_into(const SongDescription& description, SongModel& song);
::testing::AssertionResult parse_kit_into(const KitDescription& description, SampleKit& kit);

}  // namespace convzbl::testing
