/*
 * Builds the bytes of a kit file. The frame helpers return short byte strings, sample() joins
 * them, and build_kit() lays the samples end to end behind a 38-byte header. Words are stored low
 * byte first.
 */
#include "demos/kit_builder.h"

#include <algorithm>

namespace convzbl::demos {

namespace {

void put_le16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

Bytes data_frame(uint16_t rate, const WaveformBytes& wave) {
  Bytes frame(kDataFrameBytes);
  frame[0] = static_cast<uint8_t>(rate);
  frame[1] = static_cast<uint8_t>((rate >> 8) & 0x7F);  // bit 15 would make it a control word
  std::copy(wave.begin(), wave.end(), frame.begin() + 2);
  return frame;
}

Bytes data_frame(uint16_t rate, uint8_t fill) {
  WaveformBytes wave;
  wave.fill(fill);
  return data_frame(rate, wave);
}

Bytes loop_frame(int offset) {
  Bytes frame;
  put_le16(frame, 0x8000);
  // A backward jump wraps: -68, two data frames back, is stored as 0xFFBC.
  put_le16(frame, static_cast<uint32_t>(offset) & 0xFFFFu);
  return frame;
}

Bytes end_frame() {
  Bytes frame;
  put_le16(frame, 0xC000);
  return frame;
}

Bytes sample(std::initializer_list<Bytes> frames) {
  Bytes out;
  for (const Bytes& frame : frames) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

Bytes build_kit(const KitDescription& kit) {
  Bytes data;
  KitStartWords starts{};
  for (int i = 0; i < 16; ++i) {
    // Set before the check below, so a sample not given starts at the end of the data.
    starts[i] = static_cast<uint16_t>(data.size() / 2);
    if (i >= static_cast<int>(kit.samples.size())) continue;
    data.insert(data.end(), kit.samples[i].begin(), kit.samples[i].end());
    // Keeps the next start on a whole word; without it the division by 2 would lose a byte.
    if (data.size() % 2 != 0) data.push_back(0);
  }
  if (kit.start_words) starts = *kit.start_words;
  const uint32_t length = kit.data_length.value_or(static_cast<uint32_t>(data.size()));

  Bytes out;
  for (int i = 0; i < 3; ++i) {
    out.push_back(i < static_cast<int>(kit.magic.size()) ? static_cast<uint8_t>(kit.magic[i]) : 0);
  }
  // The length has 17 bits, and its top one sits in bit 7 here: 70000 (0x11170) gives 0x80, then
  // 0x1170.
  out.push_back(static_cast<uint8_t>((kit.byte3_low_bits & 0x7F) | ((length >> 16) & 1) << 7));
  put_le16(out, length & 0xFFFFu);
  for (uint16_t word : starts) put_le16(out, word);
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), kit.trailing.begin(), kit.trailing.end());
  return out;
}

}  // namespace convzbl::demos
