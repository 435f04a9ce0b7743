/*
 * Checks parse_kit by building kit files in memory, parsing them and comparing the resulting
 * SampleKit and Status. Where a test needs bytes that ordinary samples would not give, it sets
 * fields of the KitDescription by hand before build_kit runs. A wrong magic, files that end early
 * and start words beyond the data are covered, and so are leftovers of an earlier kit in a reused
 * SampleKit. The byte offsets in the messages rest on a 38-byte header with the sample data right
 * behind it.
 */
#include "song/kit_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "demos/kit_builder.h"

namespace convzbl {
namespace {

using ::testing::HasSubstr;
using namespace convzbl::demos;

TEST(KitParser, LengthBit16SitsInBit7OfByte3) {
  // 65536 is 0x10000, so bytes 4 and 5 are zero and the whole length rests on bit 7 of byte 3. The
  // seven bits below it are set too, to show that they add nothing to the length.
  KitDescription description;
  description.samples.push_back(Bytes(65536, 0x11));
  description.byte3_low_bits = 0x7F;  // hold nothing
  const Bytes file = build_kit(description);
  ASSERT_EQ(file[3], 0xFF);
  ASSERT_EQ(file[4], 0x00);
  ASSERT_EQ(file[5], 0x00);
  SampleKit kit;
  const Status status = parse_kit(file, kit);
  ASSERT_TRUE(status.is_ok()) << status.message();
  EXPECT_TRUE(kit.valid);
  EXPECT_EQ(kit.data_length, 65536u);
  EXPECT_EQ(kit.length[0], 65536);
  EXPECT_EQ(kit.data[65535], 0x11);
  EXPECT_EQ(kit.data[65536], 0x00);
}

TEST(KitParser, StartWordsCountTwoByteUnits) {
  KitDescription description;
  // A data frame takes 2 + 32 = 34 bytes and the end frame 2, so the samples start at 0, 34 and 68
  // and the third is 36 bytes long. Samples 3 to 15 are absent and start at the end of the data,
  // byte 104, with length 0.
  description.samples = {sample({data_frame(1024, 0x40)}), sample({data_frame(0x7FFF, 0x80)}),
                         sample({data_frame(1, ramp_waveform(0, 1)), end_frame()})};
  const Bytes file = build_kit(description);
  ASSERT_EQ(file[6], 0);
  ASSERT_EQ(file[8], 17);  // 34 bytes = 17 units
  ASSERT_EQ(file[10], 34);
  SampleKit kit;
  ASSERT_TRUE(parse_kit(file, kit).is_ok());
  EXPECT_EQ(kit.data_length, 104u);
  EXPECT_EQ(kit.start[0], 0u);
  EXPECT_EQ(kit.start[1], 34u);
  EXPECT_EQ(kit.start[2], 68u);
  EXPECT_EQ(kit.start[3], 104u);
  EXPECT_EQ(kit.start[15], 104u);
  EXPECT_EQ(kit.length[0], 34);
  EXPECT_EQ(kit.length[1], 34);
  EXPECT_EQ(kit.length[2], 36);
  EXPECT_EQ(kit.length[3], 0);
  EXPECT_EQ(kit.length[15], 0);
  // Frames are little-endian rate words and 32 bytes.
  EXPECT_EQ(kit.data[0], 0x00);
  EXPECT_EQ(kit.data[1], 0x04);
  EXPECT_EQ(kit.data[34], 0xFF);
  EXPECT_EQ(kit.data[35], 0x7F);
  // Sample 2 starts at 68 and its rate word takes two bytes, so its waveform lies at 70 to 101.
  EXPECT_EQ(kit.data[70 + 31], 31);
  EXPECT_EQ(kit.data[102], 0x00);
  EXPECT_EQ(kit.data[103], 0xC0);
}

TEST(KitParser, StartWordsOutOfOrderGiveNegativeLengths) {
  KitDescription description;
  description.samples = {Bytes(100, 1)};
  KitStartWords words{};
  words.fill(50);  // every sample at byte 100, the end of the data
  words[0] = 10;
  words[1] = 5;
  words[2] = 30;
  description.start_words = words;
  SampleKit kit;
  ASSERT_TRUE(parse_kit(build_kit(description), kit).is_ok());
  // A length is the next sample's start minus this one's, in bytes: words 10 and 5 are bytes 20
  // and 10, which gives -10. The field has to be signed for that.
  EXPECT_EQ(kit.length[0], 10 - 20);
  EXPECT_EQ(kit.length[1], 60 - 10);
  EXPECT_EQ(kit.length[2], 100 - 60);
  EXPECT_EQ(kit.length[15], 0);
}

TEST(KitParser, WrongMagicIsNoKitAndNoError) {
  KitDescription description;
  description.magic = "ZBK";
  description.samples = {Bytes(40, 9)};
  SampleKit kit;
  // Marks from before the parse: the valid flag must be dropped, the data byte must stay.
  kit.data[0] = 0x5A;
  kit.valid = true;
  const Status status = parse_kit(build_kit(description), kit);
  EXPECT_TRUE(status.is_ok());
  EXPECT_FALSE(kit.valid);
  EXPECT_EQ(kit.data[0], 0x5A);
  EXPECT_EQ(kit.data_length, 0u);
}

TEST(KitParser, KitsThatDoNotFitTheirFileOrDataFail) {
  KitDescription good;
  good.samples = {Bytes(64, 1), Bytes(32, 2)};
  const Bytes file = build_kit(good);

  KitDescription longer = good;
  longer.data_length = 97;
  KitStartWords beyond{};
  beyond.fill(48);  // byte 96, the end of the data: allowed
  beyond[7] = 49;
  KitDescription past_data = good;
  past_data.start_words = beyond;

  struct Case {
    Bytes file;
    std::string message;
  };
  // The good file has 38 + 96 = 134 bytes. Start word 7 sits at 6 + 7 * 2 = 20, and its 49 units
  // are byte 98.
  const Case cases[] = {
      {Bytes(file.begin(), file.begin() + 37),
       "Sample kit file ends early: its 38-byte header is cut off at byte offset 37"},
      {Bytes(file.begin(), file.end() - 1),
       "Sample kit file ends early: 96 bytes of sample data declared at byte offset 3, but the "
       "file ends at byte offset 133"},
      {build_kit(longer),
       "Sample kit file ends early: 97 bytes of sample data declared at byte offset 3, but the "
       "file ends at byte offset 134"},
      {build_kit(past_data),
       "Sample kit error: sample 7 starts at byte 98, beyond its 96 bytes of sample data (start "
       "word at byte offset 20)"},
  };
  for (const Case& c : cases) {
    SampleKit kit;
    const Status status = parse_kit(c.file, kit);
    ASSERT_FALSE(status.is_ok()) << c.message;
    EXPECT_EQ(status.message(), c.message);
    EXPECT_FALSE(kit.valid);
  }
  SampleKit kit;
  ASSERT_TRUE(parse_kit(file, kit).is_ok());
  EXPECT_TRUE(kit.valid);
}

TEST(KitParser, AnEarlierKitsBytesAreClearedToTheEndOfTheDataArea) {
  KitDescription description;
  description.samples = {Bytes(10, 7)};
  SampleKit kit;
  // The marks reach to the last byte, some of them above 65536, so clearing that stops short is
  // noticed.
  for (const uint32_t at : {10u, 13u, 16u, 4096u, 70001u, kSampleDataBytes - 1})
    kit.data[at] = 0x33;
  ASSERT_TRUE(parse_kit(build_kit(description), kit).is_ok());
  EXPECT_EQ(kit.data[9], 7);
  EXPECT_EQ(std::count(kit.data.begin() + 10, kit.data.end(), 0),
            std::ptrdiff_t(kSampleDataBytes - 10));
}

TEST(KitParser, DataBehindTheDeclaredLengthIsNotCopied) {
  KitDescription description;
  description.samples = {Bytes(10, 7)};
  description.trailing = Bytes(20, 0xEE);
  SampleKit kit;
  kit.data[10] = 0x33;  // from an earlier kit: must be cleared
  ASSERT_TRUE(parse_kit(build_kit(description), kit).is_ok());
  EXPECT_EQ(kit.data[9], 7);
  EXPECT_EQ(kit.data[10], 0);
  EXPECT_EQ(kit.data[11], 0);
}

}  // namespace
}  // namespace convzbl
