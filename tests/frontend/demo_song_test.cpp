#include "support/demo_song.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/song_fixture.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

TEST(DemoSong, SongAndKitAreWellFormed) {
  auto song = std::make_unique<SongModel>();
  ASSERT_TRUE(parse_into(demo_song(), *song));
  EXPECT_EQ(song->header.restart_position, 1);
  EXPECT_EQ(song->header.loop_end_position, 3);
  EXPECT_EQ(song->positions[3], 2);
  EXPECT_TRUE(song->macro_present(0, 0));
  EXPECT_TRUE(song->macro_present(3, 0));
  EXPECT_TRUE(song->macro_present(7, 0));
  // Entry 0 of the note-offset and period-offset types would act on every plain note.
  EXPECT_FALSE(song->macro_present(1, 0));
  EXPECT_FALSE(song->macro_present(2, 0));

  SampleKit kit;
  ASSERT_TRUE(parse_kit_into(demo_kit(), kit));
  // The drum: 12 data frames and an end word.
  EXPECT_EQ(kit.length[0], 12 * kDataFrameBytes + 2);
  const uint32_t drum_end = kit.start[0] + 12 * kDataFrameBytes;
  EXPECT_EQ(kit.byte(drum_end) | kit.byte(drum_end + 1) << 8, 0xC000);
  // The pad's loop word jumps back to its second frame, which is a data frame.
  const uint32_t loop = kit.start[1] + 3 * kDataFrameBytes;
  EXPECT_EQ(kit.byte(loop) | kit.byte(loop + 1) << 8, 0x8000);
  const uint32_t target = (loop + (kit.byte(loop + 2) | kit.byte(loop + 3) << 8)) & 0xFFFF;
  EXPECT_EQ(target, kit.start[1] + kDataFrameBytes);
  EXPECT_EQ(kit.byte(target + 1) & 0x80, 0);
}

}  // namespace
}  // namespace convzbl
