#pragma once
// Builds sample kit files for tests from a readable description.
//
// A sample is a run of frames: data frames (a rate word and 32 waveform bytes), loop frames
// (a jump by a byte offset counted from the loop frame's own position) and an end frame.
// The builder stores the samples in number order without gaps and computes the data length
// and the 16 start words from their sizes; either can be overridden to make a bad kit.
//
//   KitDescription kit;
//   kit.samples.push_back(sample({data_frame(1024, ramp_waveform(0, 8)), end_frame()}));
//   kit.samples.push_back(sample({data_frame(512, 0x40), data_frame(512, 0xC0),
//                                 loop_frame(-2 * kDataFrameBytes)}));  // loops to its start
//   Bytes file = build_kit(kit);
//
//   kit.data_length = 70000;            // declares more data than the file holds
//   kit.start_words = KitStartWords{};  // every sample starts at 0
//
// Samples not given (up to 16) are empty and start at the end of the data. A sample of odd
// size is padded with one zero byte, since start words count 2-byte units.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "demos/song_builder.h"

namespace convzbl::demos {

constexpr int kDataFrameBytes = 34;  // rate word + 32 bytes

Bytes data_frame(uint16_t rate, const WaveformBytes& wave);
Bytes data_frame(uint16_t rate, uint8_t fill);  // all 32 bytes the same
Bytes loop_frame(int offset);  // offset from this frame's first byte, wrapped to 16 bits
Bytes end_frame();
Bytes sample(std::initializer_list<Bytes> frames);  // frames one after the other

using KitStartWords = std::array<uint16_t, 16>;

struct KitDescription {
  std::string magic = "ZBL";
  uint8_t byte3_low_bits = 0;                // bits 0-6 of byte 3, which hold nothing
  std::vector<Bytes> samples;                // sample 0 first, at most 16
  std::optional<uint32_t> data_length;       // declared length; default: the samples' size
  std::optional<KitStartWords> start_words;  // default: from the sample sizes
  Bytes trailing;                            // bytes after the sample data
};

Bytes build_kit(const KitDescription& kit);

}  // namespace convzbl::demos
