/*
 * Renders frames to samples and packs them behind a fixed 44-byte header in one buffer. The played
 * length is worked out first, because both the header and the buffer's size depend on it. One
 * synth then takes the frames in play order, each load followed by a render of one tick.
 */
#include "export/wav_writer.h"

#include <cstddef>

#include "export/chip_synth.h"
#include "export/little_endian.h"

namespace convzbl {

namespace {

constexpr uint32_t kHeaderSize = 44;
constexpr uint16_t kPcmFormat = 1;
constexpr uint16_t kChannels = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint16_t kBytesPerSample = kBitsPerSample / 8 * kChannels;

// The array reference accepts only literals of four characters; their closing zero is not copied.
void put_tag(std::vector<uint8_t>& bytes, size_t at, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(tag[i]);
}

void write_header(std::vector<uint8_t>& bytes, uint32_t data_size) {
  put_tag(bytes, 0, "RIFF");
  // The RIFF size leaves out its own tag and size field: 28224 data bytes give 36 + 28224 = 28260.
  put_u32_le(bytes, 4, kHeaderSize - 8 + data_size);
  put_tag(bytes, 8, "WAVE");
  put_tag(bytes, 12, "fmt ");
  put_u32_le(bytes, 16, 16);
  put_u16_le(bytes, 20, kPcmFormat);
  put_u16_le(bytes, 22, kChannels);
  put_u32_le(bytes, 24, kListeningSampleRate);
  put_u32_le(bytes, 28, kListeningSampleRate * kBytesPerSample);
  put_u16_le(bytes, 32, kBytesPerSample);
  put_u16_le(bytes, 34, kBitsPerSample);
  put_tag(bytes, 36, "data");
  put_u32_le(bytes, 40, data_size);
}

}  // namespace

std::vector<uint8_t> write_wav(const ChipFrames& frames, FrameRate rate) {
  const size_t count = frames.frames.size();
  // A loop frame at or past the end counts as no loop, which keeps the subtraction below from
  // wrapping.
  const bool loops = frames.loop_frame.has_value() && *frames.loop_frame < count;
  const size_t played = count + (loops ? count - *frames.loop_frame : 0);
  const uint32_t per_frame = samples_per_frame(rate);
  // A module's frames come from one replay of at most 0x40000 ticks; played twice at 882
  // samples a tick they stay far inside the format's 32-bit sizes.
  const auto data_size = static_cast<uint32_t>(played * per_frame * kBytesPerSample);

  std::vector<uint8_t> bytes(kHeaderSize + static_cast<size_t>(data_size));
  write_header(bytes, data_size);

  ChipSynth synth;
  std::vector<int16_t> samples(per_frame);
  size_t at = kHeaderSize;
  for (size_t i = 0; i < played; ++i) {
    // With 10 frames looping to 4, played is 16: i = 10 loads frame 4 and i = 15 loads frame 9.
    synth.load(frames.frames[i < count ? i : *frames.loop_frame + (i - count)]);
    synth.render(samples.data(), samples.size());
    for (int16_t sample : samples) {
      // Low byte first: -2 becomes 0xFFFE and is stored as FE FF.
      const auto bits = static_cast<uint16_t>(sample);
      bytes[at++] = static_cast<uint8_t>(bits);
      bytes[at++] = static_cast<uint8_t>(bits >> 8);
    }
  }
  return bytes;
}

}  // namespace convzbl
