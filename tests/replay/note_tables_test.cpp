/*
 * Pins single entries of the two period tables and of the volume scaling, at the tables' ends and
 * where rounding matters.
 */
#include "replay/note_tables.h"

#include <gtest/gtest.h>

namespace convzbl {
namespace {

TEST(NoteTables, PeriodTableEndsAndConcertPitch) {
  const auto& periods = period_table();
  EXPECT_EQ(periods[0], 6841u);
  EXPECT_EQ(periods[1], 6841u);
  EXPECT_EQ(periods[49], 428u);  // C-4: SCC period register 427
  EXPECT_EQ(periods[58], 254u);  // A at 440 Hz: 1789772.5 / 7040 = 254.2
  // Note 108 is 50 semitones above A 440, about 7902 Hz: 1789772.5 / (16 * 7902) = 14.2.
  EXPECT_EQ(periods[108], 14u);
}

TEST(NoteTables, EnvelopePeriodTableStartsAt855) {
  const auto& periods = envelope_period_table();
  EXPECT_EQ(periods[0], 855u);
  EXPECT_EQ(periods[1], 855u);
  EXPECT_EQ(periods[58], 32u);  // 1789772.5 / 56320 = 31.8
}

TEST(NoteTables, VolumeTableRoundsToNearest) {
  EXPECT_EQ(scaled_volume(15, 15), 15);
  EXPECT_EQ(scaled_volume(0, 15), 0);
  EXPECT_EQ(scaled_volume(8, 8), 4);    // 64 / 15 = 4.27
  EXPECT_EQ(scaled_volume(7, 13), 6);   // 91 / 15 = 6.07
  EXPECT_EQ(scaled_volume(11, 11), 8);  // 121 / 15 = 8.07
  EXPECT_EQ(scaled_volume(9, 12), 7);   // 108 / 15 = 7.2
  // The one case here with a fraction above one half: cutting it off would give 6.
  EXPECT_EQ(scaled_volume(13, 8), 7);   // 104 / 15 = 6.93
}

}  // namespace
}  // namespace convzbl
