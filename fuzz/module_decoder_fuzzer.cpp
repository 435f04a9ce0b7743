// Fuzz target: a module text, as a user may hand one to the checker, through the module text
// parser and the decoder, then into the per-tick chip frames. It must give one clear message
// or a decoded module, never crash, hang or run out of memory.
//
//   byte 0     bit 0: decode as a sound-effect module (else as a song module);
//              bit 1: every sample file exists, holding one short frame (else none does)
//   the rest   the module text

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check/module_decoder.h"
#include "check/module_text_parser.h"

using namespace convzbl;

namespace {

// One data frame (rate word, 32 waveform bytes) and the end word.
SampleFiles short_samples() {
  std::vector<uint8_t> frame = {0x00, 0x04};
  for (int i = 0; i < 32; ++i) frame.push_back(static_cast<uint8_t>(i * 8));
  frame.push_back(0x00);
  frame.push_back(0xC0);
  SampleFiles files;
  files.fill(frame);
  return files;
}

void expect_message(const Status& status) {
  if (!status.is_ok() && status.message().empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool effects = data[0] & 1;
  static const SampleFiles kSamples = short_samples();
  static const SampleFiles kNoSamples{};
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  ModuleImage image;
  Status status = parse_module_text(text, image);
  expect_message(status);
  if (!status.is_ok()) return 0;
  if (effects) {
    EffectStreams streams;
    status = decode_effect_module(image, streams);
    expect_message(status);
    if (!status.is_ok()) return 0;
    for (const Effect& effect : streams.scc) effect_chip_frames(effect, streams.waves, true);
    for (const Effect& effect : streams.psg) effect_chip_frames(effect, streams.waves, false);
    return 0;
  }
  SongStreams song;
  status = decode_song_module(image, (data[0] & 2) ? kSamples : kNoSamples, song);
  expect_message(status);
  if (status.is_ok()) song_chip_frames(song);
  return 0;
}
