#pragma once
// How the whole-conversion fuzz target reads one input: a small header that chooses the
// options, then the kit bytes, then the song bytes. The seed corpus tool writes inputs in the
// same layout, so both sides share this file.
//
//   byte 0      option bits: 01 -2, 02 -e, 04 -m, 08 -q, 10 -r, 20 -v, 40 -x, 80 a kit is given
//   bytes 1-2   -i sample set, bit j = sample j (big-endian); 0 gives no -i option
//   bytes 3-4   -o sample set, the same way
//   bytes 5-6   -p phase address (big-endian), written as four hex digits
//   byte 7      -v levels: high nibble SCC, low nibble PSG; 9-15 stand for a non-digit
//   bytes 8-10  length of the kit bytes that follow (big-endian), cut to what the input holds
//   the rest    the kit bytes, then the song bytes
//
// A header cut short reads as zero bytes, so every input is a valid one.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace convzbl::fuzzing {

constexpr std::size_t kHeaderBytes = 11;

enum OptionBit : uint8_t {
  kHalve = 0x01,
  kExportAll = 0x02,
  kWavesAhead = 0x04,
  kReorder = 0x08,
  kTrace = 0x10,
  kReduce = 0x20,
  kEffects = 0x40,
  kWithKit = 0x80,
};

struct FuzzInput {
  std::vector<std::string> arguments;  // as the command line would give them
  std::span<const uint8_t> kit;        // meaningful only with a kit argument
  std::span<const uint8_t> song;
};

inline std::string hex_digits(uint32_t value, int count) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) text += kHex[(value >> shift) & 15];
  return text;
}

inline std::string sample_set(uint16_t bits) {
  std::string digits;
  for (int j = 0; j < 16; ++j) {
    if (bits & (1u << j)) digits += hex_digits(static_cast<uint32_t>(j), 1);
  }
  return digits;
}

inline FuzzInput read_fuzz_input(std::span<const uint8_t> data) {
  uint8_t header[kHeaderBytes] = {};
  std::copy_n(data.begin(), std::min(data.size(), kHeaderBytes), header);
  const std::span<const uint8_t> rest = data.subspan(std::min(data.size(), kHeaderBytes));

  FuzzInput input;
  const uint8_t bits = header[0];
  input.arguments.push_back("fuzz.sng");
  if (bits & kWithKit) input.arguments.push_back("fuzz.smp");
  const struct {
    OptionBit bit;
    const char* option;
  } flags[] = {{kHalve, "-2"},   {kExportAll, "-e"}, {kWavesAhead, "-m"},
               {kReorder, "-q"}, {kTrace, "-r"},     {kEffects, "-x"}};
  for (const auto& flag : flags) {
    if (bits & flag.bit) input.arguments.push_back(flag.option);
  }
  const uint16_t instruments = static_cast<uint16_t>(header[1] << 8 | header[2]);
  const uint16_t on_the_fly = static_cast<uint16_t>(header[3] << 8 | header[4]);
  if (instruments != 0) input.arguments.push_back("-i" + sample_set(instruments));
  if (on_the_fly != 0) input.arguments.push_back("-o" + sample_set(on_the_fly));
  input.arguments.push_back("-p" + hex_digits(static_cast<uint32_t>(header[5] << 8 | header[6]), 4));
  if (bits & kReduce) {
    std::string levels = "-v";
    for (const int level : {header[7] >> 4, header[7] & 15}) {
      levels += level <= 8 ? static_cast<char>('0' + level) : 'z';
    }
    input.arguments.push_back(levels);
  }

  const std::size_t kit_length =
      std::min<std::size_t>(rest.size(), std::size_t(header[8]) << 16 | header[9] << 8 | header[10]);
  input.kit = rest.first(kit_length);
  input.song = rest.subspan(kit_length);
  return input;
}

struct FuzzOptions {
  uint8_t bits = 0;
  uint16_t instruments = 0;
  uint16_t on_the_fly = 0;
  uint16_t phase = 0x4000;
  uint8_t levels = 0x32;
};

inline std::vector<uint8_t> make_fuzz_input(const FuzzOptions& options,
                                            const std::vector<uint8_t>& kit,
                                            const std::vector<uint8_t>& song) {
  const std::size_t length = kit.size();
  std::vector<uint8_t> data = {options.bits,
                               static_cast<uint8_t>(options.instruments >> 8),
                               static_cast<uint8_t>(options.instruments),
                               static_cast<uint8_t>(options.on_the_fly >> 8),
                               static_cast<uint8_t>(options.on_the_fly),
                               static_cast<uint8_t>(options.phase >> 8),
                               static_cast<uint8_t>(options.phase),
                               options.levels,
                               static_cast<uint8_t>(length >> 16),
                               static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length)};
  data.insert(data.end(), kit.begin(), kit.end());
  data.insert(data.end(), song.begin(), song.end());
  return data;
}

}  // namespace convzbl::fuzzing
