// The bundled sound-effect demo: which position gives an effect on which chip, how long each
// lasts once trailing silence is cut, and its module.

#include "demos/demo_effects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compile/position_split.h"
#include "conversion/conversion.h"
#include "replay/replay.h"
#include "sfx/effect_selection.h"
#include "support/converted_module.h"
#include "support/song_fixture.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

using Effects = std::vector<std::pair<int, int>>;  // position, ticks

Effects effects_of(const StreamTables& stream, int32_t count) {
  Effects effects;
  for (int32_t j = 0; j < count; ++j) {
    effects.emplace_back(stream.segments[j].position, stream.segments[j].length);
  }
  return effects;
}

// One tick a row. Volumes fade by one level a tick (fast decay), every other tick (decay) or
// every fourth tick (slow decay) from level 15, each read step by step: level l of volume v
// is l * v / 15 rounded, so an effect ends early where that reaches 0.
TEST(DemoEffects, EachPositionGivesItsEffects) {
  auto c = std::make_unique<Conversion>();
  c->settings.sfx_mode = true;
  ASSERT_TRUE(parse_into(effects_song(), c->song));
  replay(c->song, c->kit, c->settings, c->ticks);
  uint8_t restart = c->song.header.restart_position;
  ASSERT_TRUE(split_positions(c->ticks, false, restart, c->positions).is_ok());
  ASSERT_EQ(c->positions.pn, 8);
  ASSERT_TRUE(select_scc_effects(c->ticks, c->positions, c->scc, c->scc_effect_count).is_ok());
  ASSERT_TRUE(select_psg_effects(c->ticks, c->positions, c->tone, c->psg_effect_count).is_ok());

  const Effects scc = {
      {1, 24},  // coin: 24 ticks of decay, level 3 at the end
      {2, 10},  // hit: fast decay, level 5 after 10 ticks
      {3, 59},  // explosion: slow decay reaches level 0 on its 60th tick
      {4, 29},  // power-up: decay reaches level 0 on its 30th tick
      {5, 3},   // menu blip: held
      {6, 14},  // laser: fast decay reaches 0 on its 15th tick, before its 18-tick note ends
      {7, 54},  // fanfare: each note restarts the slow decay
  };
  const Effects psg = {
      {0, 14},  // jump: volume 13, level 1 rounds to 1 on the last tick
      {2, 10},  // hit
      {3, 60},  // explosion: under the envelope the volume register holds 16
      {4, 29},  // power-up
      {7, 54},  // fanfare
  };
  EXPECT_EQ(effects_of(c->scc, c->scc_effect_count), scc);
  EXPECT_EQ(effects_of(c->tone, c->psg_effect_count), psg);
}

TEST(DemoEffects, ConvertsWithOneLabelAnEffect) {
  const std::string module = converted(effects_song(), "effects.sng", {"-x"});
  for (const char* label : {"nc00", "nc06", "ny00", "ny04"}) {
    EXPECT_NE(module.find(std::string("\r\n") + label + "\r\n"), std::string::npos) << label;
  }
  EXPECT_EQ(module.find("\r\nnc07\r\n"), std::string::npos);
  EXPECT_EQ(module.find("\r\nny05\r\n"), std::string::npos);
}

}  // namespace
}  // namespace convzbl
