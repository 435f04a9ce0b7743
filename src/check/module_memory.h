#pragma once
// The bytes of one assembled file seen through the target's addresses: reads that leave the
// file fail with a message naming the address, so a malformed module can never lead the
// decoder outside its data.

#include <cstdint>
#include <string>
#include <string_view>

#include "check/module_image.h"
#include "common/status.h"

namespace convzbl {

// "1234h": addresses in messages, as the module writes them.
std::string hex_address(uint32_t address);

class ModuleMemory {
 public:
  ModuleMemory(const ModuleImage& image, int file) : image_(image), file_(file) {}

  const ModuleFile& file() const { return image_.files[std::size_t(file_)]; }
  bool holds(uint32_t address) const {
    return address >= file().origin && address - file().origin < file().bytes.size();
  }
  Status byte(uint32_t address, uint8_t& value) const;
  Status word(uint32_t address, uint16_t& value) const;  // little-endian, as `word` stores it

 private:
  const ModuleImage& image_;
  int file_;
};

// The label's entry, or a failure naming the label the module lacks.
Status find_label(const ModuleImage& image, std::string_view name, ModuleLabel& label);

}  // namespace convzbl
