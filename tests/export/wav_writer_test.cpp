/*
 * Renders short scripted chip recordings to WAV bytes in memory and checks the result at fixed
 * header offsets. One test covers the header fields, the other the length and final sample of a
 * looping recording at both frame rates.
 */
#include "export/wav_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/frame_script.h"
#include "support/vgm_reader.h"

namespace convzbl {
namespace {

using testing::FrameScript;
using testing::vgm_u32;

// Joins two bytes, low byte first, as WAV stores them; the caller must ensure that at + 1 is
// inside the vector.
uint16_t u16(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8;
}

TEST(WavWriter, HeaderDescribes44100HzMono16Bit) {
  FrameScript script;
  script.ay_tone(0, 254, 15).hold(4);
  const std::vector<uint8_t> wav = write_wav(script.frames(), FrameRate::hz60);
  // At 60 Hz a frame lasts 44100 / 60 = 735 samples of two bytes, so four frames give 5880 bytes.
  const uint32_t data_size = 4 * 735 * 2;
  ASSERT_EQ(wav.size(), 44 + data_size);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  // The RIFF size leaves out its own eight leading bytes: 44 + data - 8.
  EXPECT_EQ(vgm_u32(wav, 4), 36 + data_size);
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(vgm_u32(wav, 16), 16u);
  EXPECT_EQ(u16(wav, 20), 1);  // PCM
  EXPECT_EQ(u16(wav, 22), 1);  // one channel
  EXPECT_EQ(vgm_u32(wav, 24), 44100u);
  EXPECT_EQ(vgm_u32(wav, 28), 88200u);
  EXPECT_EQ(u16(wav, 32), 2);
  EXPECT_EQ(u16(wav, 34), 16);
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  EXPECT_EQ(vgm_u32(wav, 40), data_size);
}

// Once through, then from the loop frame to the end once more.
TEST(WavWriter, PlaysTheLoopOnceMore) {
  FrameScript script;
  script.ay_tone(0, 254, 15).hold(4).loop_here().ay_volume(0, 0).hold(6);
  const ChipFrames frames = script.frames();
  struct Case {
    FrameRate rate;
    uint32_t per_frame;
  };
  for (const Case& c : {Case{FrameRate::hz60, 735}, Case{FrameRate::hz50, 882}}) {
    const std::vector<uint8_t> wav = write_wav(frames, c.rate);
    // Ten frames once through plus the six looped ones make 16, so 23520 bytes at 60 Hz and 28224
    // at 50 Hz.
    EXPECT_EQ(vgm_u32(wav, 40), (10 + 6) * c.per_frame * 2);
    // The loop part is silent: the last six frames' worth of samples settle to zero.
    const size_t last = wav.size() - 2;
    EXPECT_EQ(u16(wav, last), 0);
  }
}

}  // namespace
}  // namespace convzbl
