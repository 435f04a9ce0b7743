// Fuzz target: the sample kit parser alone, on arbitrary bytes. An accepted kit must describe
// its samples inside its own data, and its data must be the file's bytes, with zeros after
// them. One kit takes every input in turn, so each is parsed over what the earlier ones left.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "song/kit_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const auto kit = std::make_unique<convzbl::SampleKit>();
  const convzbl::Status status = convzbl::parse_kit({data, size}, *kit);
  if (!status.is_ok()) {
    if (status.message().empty() || kit->valid) __builtin_trap();
    return 0;
  }
  if (!kit->valid) return 0;
  const uint32_t length = kit->data_length;
  if (38 + std::size_t{length} > size || !std::equal(data + 38, data + 38 + length, kit->data.begin())) {
    __builtin_trap();
  }
  if (std::any_of(kit->data.begin() + length, kit->data.end(), [](uint8_t b) { return b != 0; })) {
    __builtin_trap();
  }
  for (int j = 0; j < 16; ++j) {
    const uint32_t next = j < 15 ? kit->start[j + 1] : length;
    if (kit->start[j] > length || kit->length[j] != int64_t{next} - kit->start[j]) __builtin_trap();
  }
  return 0;
}
