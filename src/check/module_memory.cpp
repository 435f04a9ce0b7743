/*
 * Reads bytes and little-endian words from one assembled file with a range check on every read,
 * and finds labels by exact name, reporting failure through Status.
 */
#include "check/module_memory.h"

#include <cstdio>

namespace convzbl {

std::string hex_address(uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%04Xh", address);
  return text;
}

Status ModuleMemory::byte(uint32_t address, uint8_t& value) const {
  if (!holds(address)) {
    return Status::fail("Module data ends before address " + hex_address(address));
  }
  value = file().bytes[address - file().origin];
  return Status::ok();
}

// On failure value is still written: with only the low byte 34h in the file it becomes 0034h, so
// callers must check the status first.
Status ModuleMemory::word(uint32_t address, uint16_t& value) const {
  uint8_t low = 0, high = 0;
  Status status = byte(address, low);
  if (status.is_ok()) status = byte(address + 1, high);
  value = uint16_t(low | (high << 8));
  return status;
}

Status find_label(const ModuleImage& image, std::string_view name, ModuleLabel& label) {
  const auto it = image.labels.find(std::string(name));
  if (it == image.labels.end()) {
    return Status::fail("Module has no label " + std::string(name));
  }
  label = it->second;
  return Status::ok();
}

}  // namespace convzbl
