// A song that plays far longer than the replay records: the replay stops at its tick limit
// with every snapshot table full, and the conversion ends with one line and no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "cli/command_line.h"
#include "conversion/conversion.h"
#include "replay/replay.h"
#include "support/run_program.h"
#include "support/song_fixture.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

TEST(TickLimit, ALongerSongFillsTheTablesAndFailsWithOneLine) {
  // 256 positions of 255 rows at 15 ticks a row would last 979200 ticks, well past the
  // 262144 the replay records; each position alone is longer than a wave list can hold.
  SongDescription song;
  song.speed = 0xFF;
  song.stop_position = 255;
  song.loop_end_position = 255;
  song.pattern(0).row_count = 255;
  song.pattern(0).tracks[0] = {masked_event(0, 0x91, {0x00, 0x31, 0x0F})};
  song.pattern(0).tracks[5] = {short_event(0, 0x31)};
  auto conversion = std::make_unique<Conversion>();
  ASSERT_TRUE(parse_into(song, conversion->song));
  replay(conversion->song, conversion->kit, conversion->settings, conversion->ticks);
  EXPECT_EQ(conversion->ticks.tick_count, kTickLimit);

  TempDir dir;
  write_file(dir.file("long.sng"), build_song(song));
  const ProgramRun run = run_program(dir, CONVZBL_BINARY, {"long.sng"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "Zembrel SCC+ song converter - v0.55\nSCC stream: channel 0 runs 3825 ticks in "
            "position 0 without a change; a part holds at most 1025 ticks\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("long.sng.i")));
}

}  // namespace
}  // namespace convzbl
