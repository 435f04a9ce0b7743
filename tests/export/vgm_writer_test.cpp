#include "export/vgm_writer.h"

#include <gtest/gtest.h>

#include "export/effect_sequence.h"
#include "support/frame_script.h"
#include "support/vgm_reader.h"

namespace convzbl {
namespace {

using testing::FrameScript;
using testing::read_vgm;
using testing::same_registers;
using testing::square_wave;
using testing::vgm_u32;

// Commands of the first frame, which writes every register but the shape: 160 waveform
// bytes, 10 period halves, 5 volumes and the enable mask at 4 bytes each, AY 0-12 at 3 each.
constexpr uint32_t kFullFrameBytes = 176 * 4 + 13 * 3;

void expect_same_frames(const std::vector<ChipFrame>& expected,
                        const std::vector<ChipFrame>& actual) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(same_registers(expected[i], actual[i])) << "frame " << i;
  }
}

// Three frames, the loop at the second: a note on SCC channel 1 and AY channel B.
ChipFrames three_frames() {
  FrameScript script;
  script.scc_tone(1, 0x1FD, 12, square_wave()).ay_tone(1, 0x0FE, 15).hold(1);
  script.loop_here().scc_volume(1, 8).hold(1);
  script.ay_volume(1, 9).hold(1);
  return script.frames();
}

TEST(VgmWriter, HeaderFieldsAndLoopPoint) {
  struct Case {
    FrameRate rate;
    uint32_t rate_field, total_samples, loop_samples;
    uint8_t wait;
  };
  for (const Case& c : {Case{FrameRate::hz60, 60, 3 * 735, 2 * 735, 0x62},
                        Case{FrameRate::hz50, 50, 3 * 882, 2 * 882, 0x63}}) {
    const std::vector<uint8_t> vgm = write_vgm(three_frames(), c.rate, "Tune");
    ASSERT_GE(vgm.size(), 0x100u);
    EXPECT_EQ(std::string(vgm.begin(), vgm.begin() + 4), "Vgm ");
    EXPECT_EQ(vgm_u32(vgm, 0x04), vgm.size() - 4);
    EXPECT_EQ(vgm_u32(vgm, 0x08), 0x171u);
    EXPECT_EQ(vgm_u32(vgm, 0x18), c.total_samples);
    EXPECT_EQ(vgm_u32(vgm, 0x20), c.loop_samples);
    EXPECT_EQ(vgm_u32(vgm, 0x24), c.rate_field);
    EXPECT_EQ(vgm_u32(vgm, 0x34), 0xCCu);
    EXPECT_EQ(vgm_u32(vgm, 0x74), 1789773u);
    EXPECT_EQ(vgm[0x78], 0x00);
    EXPECT_EQ(vgm[0x79], 0x01);
    EXPECT_EQ(vgm_u32(vgm, 0x9C), 0x801B4F4Du);  // 1789773 with bit 31 set
    // Frame 1 starts after the full first frame and its wait: 0x100 + 744 = 0x3E8.
    EXPECT_EQ(vgm_u32(vgm, 0x1C), 0x3E8u - 0x1C);
    // Frame 1 changes the SCC volume and, being the loop frame, also sets the AY volume back
    // from the last frame's 9 to 15; frame 2 changes the AY volume; then the end command.
    const std::vector<uint8_t> rest(vgm.begin() + 0x3E8, vgm.begin() + 0x3E8 + 13);
    const std::vector<uint8_t> expected = {0xD2,   2,    1, 8, 0xA0,   9,   15,
                                           c.wait, 0xA0, 9, 9, c.wait, 0x66};
    EXPECT_EQ(rest, expected);
    EXPECT_EQ(vgm_u32(vgm, 0x14) + 0x14, 0x3E8u + 13);
    EXPECT_EQ(std::string(vgm.begin() + 0x3F5, vgm.begin() + 0x3F9), "Gd3 ");
  }
}

TEST(VgmWriter, ReadBackRebuildsEveryFrame) {
  FrameScript script;
  script.scc_tone(0, 100, 15, square_wave()).scc_tone(4, 3000, 7, square_wave()).hold(3);
  script.ay_tone(0, 500, 15).ay_mix(2, false, true).ay_noise(17).ay_volume(2, 11).hold(2);
  script.ay_envelope(0x1234, 10).ay_tone(1, 40, 16).hold(4);
  script.loop_here().ay_envelope(0x1234, 10).hold(1).scc_volume(0, 0).hold(2);
  const ChipFrames frames = script.frames();

  const auto back = read_vgm(write_vgm(frames, FrameRate::hz60, ""));
  ASSERT_EQ(back.playback.error, "");
  expect_same_frames(frames.frames, back.frames.frames);
  EXPECT_EQ(back.frames.loop_frame, frames.loop_frame);
  for (uint8_t wait : back.playback.waits) EXPECT_EQ(wait, 0x62);
}

TEST(VgmWriter, ShapeIsWrittenAtEveryShapeWriteEvenWhenUnchanged) {
  FrameScript script;
  script.ay_envelope(300, 14).hold(2).ay_envelope(300, 14).hold(1).hold(1);
  const std::vector<uint8_t> vgm = write_vgm(script.frames(), FrameRate::hz60, "");
  int shape_writes = 0;
  const auto back = read_vgm(vgm);
  for (const ChipFrame& frame : back.frames.frames) shape_writes += frame.ay_shape_written;
  EXPECT_EQ(shape_writes, 2);
  EXPECT_TRUE(back.frames.frames[0].ay_shape_written);
  EXPECT_TRUE(back.frames.frames[2].ay_shape_written);
  // The unchanged frames 1 and 3 are a bare wait each.
  const uint32_t frame1 = back.playback.frame_starts[1];
  EXPECT_EQ(vgm[frame1], 0x62);
  EXPECT_EQ(back.playback.frame_starts[3], back.playback.frame_starts[2] + 4);
}

// A player jumps back to the loop offset with the chips as the last frame left them: the loop
// frame must still come out as decoded, also where it equals the frame before it but not the
// last frame.
TEST(VgmWriter, LoopingBackReachesTheLoopFrame) {
  FrameScript script;
  script.scc_tone(2, 700, 10, square_wave()).ay_tone(0, 200, 12).hold(2);
  script.loop_here().hold(2);  // the loop frame repeats the frame before it
  script.scc_tone(2, 900, 4, square_wave()).ay_volume(0, 3).ay_noise(5).hold(3);
  const ChipFrames frames = script.frames();

  const std::vector<uint8_t> vgm = write_vgm(frames, FrameRate::hz50, "");
  const auto first = read_vgm(vgm);
  ASSERT_EQ(first.playback.error, "");
  ASSERT_EQ(first.frames.loop_frame, 2u);
  const auto again =
      testing::play_vgm_data(vgm, 0x1C + vgm_u32(vgm, 0x1C), first.playback.end_state);
  ASSERT_EQ(again.error, "");
  expect_same_frames({frames.frames.begin() + 2, frames.frames.end()}, again.frames);
}

TEST(VgmWriter, WithoutLoopTheLoopFieldsAreZero) {
  FrameScript script;
  script.ay_tone(0, 200, 12).hold(5);
  const std::vector<uint8_t> vgm = write_vgm(script.frames(), FrameRate::hz60, "");
  EXPECT_EQ(vgm_u32(vgm, 0x1C), 0u);
  EXPECT_EQ(vgm_u32(vgm, 0x20), 0u);
  EXPECT_EQ(vgm_u32(vgm, 0x18), 5u * 735);
  EXPECT_EQ(vgm[0x100 + kFullFrameBytes], 0x62);
}

TEST(VgmWriter, Gd3TagNamesTrackSystemAndConverter) {
  std::string title = "Moonlit run";
  title.resize(32, ' ');
  title[20] = '\0';  // a stray zero byte inside the padding is a blank too
  const std::vector<uint8_t> vgm = write_vgm(three_frames(), FrameRate::hz60, title);
  const uint32_t at = 0x14 + vgm_u32(vgm, 0x14);
  EXPECT_EQ(vgm_u32(vgm, at + 4), 0x100u);
  const std::vector<std::u16string> expected = {
      u"Moonlit run", u"", u"", u"", u"MSX", u"", u"", u"", u"", u"convzbl", u""};
  EXPECT_EQ(testing::read_gd3_strings(vgm), expected);
  // Length: 11 terminators, 11 + 3 + 7 characters, two bytes each.
  EXPECT_EQ(vgm_u32(vgm, at + 8), (11u + 11 + 3 + 7) * 2);
  EXPECT_EQ(at + 12 + vgm_u32(vgm, at + 8), vgm.size());
}

TEST(VgmWriter, TitleBytesAboveAsciiBecomeTheirLatin1Characters) {
  const std::vector<uint8_t> vgm = write_vgm(three_frames(), FrameRate::hz60, "Caf\xE9");
  EXPECT_EQ(testing::read_gd3_strings(vgm)[0], u"Caf\u00E9");
}

TEST(EffectSequence, EffectsFollowEachOtherWithASecondOfSilence) {
  FrameScript first;
  first.scc_tone(4, 300, 15, square_wave()).hold(3);
  FrameScript second;
  second.ay_tone(2, 120, 14).ay_mix(2, true, true).hold(2);
  const ChipFrames chain = chain_effects({first.frames(), second.frames()}, FrameRate::hz50);

  ASSERT_EQ(chain.frames.size(), 3u + 50 + 2);
  EXPECT_FALSE(chain.loop_frame.has_value());
  for (size_t i = 3; i < 53; ++i) {
    const ChipFrame& silence = chain.frames[i];
    for (uint8_t volume : silence.scc.volume) EXPECT_EQ(volume, 0);
    EXPECT_EQ(silence.ay[7], 0xBF);
    EXPECT_EQ(silence.ay[8] | silence.ay[9] | silence.ay[10], 0);
    // What is not a volume or the mixer stays as the effect left it.
    EXPECT_EQ(silence.scc.period[4][0], 300 & 0xFF);
  }
  EXPECT_TRUE(same_registers(chain.frames[53], second.frames().frames[0]));

  const auto back = read_vgm(write_vgm(chain, FrameRate::hz50, ""));
  ASSERT_EQ(back.playback.error, "");
  expect_same_frames(chain.frames, back.frames.frames);
}

}  // namespace
}  // namespace convzbl
