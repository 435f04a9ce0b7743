#pragma once
// Where the sections of a written module lie and how many bytes each takes, from the labels
// that open them. The target's assembler refuses data past address FFFFh, so the first
// section that crosses it is what a user must hear about.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/module_image.h"

namespace convzbl {

struct SectionSize {
  std::string name;  // the section's label, or "SCC effects" / "PSG effects"
  uint32_t start = 0;
  uint32_t end = 0;  // one past its last byte
  uint32_t bytes() const { return end - start; }
};

struct ModuleSizes {
  std::vector<SectionSize> sections;      // in address order within each file
  uint32_t data_start = 0, data_end = 0;  // song data from the phase address; end exclusive
};

// Sections whose labels the module lacks are left out.
ModuleSizes measure_module(const ModuleImage& image);

// The first section that runs past FFFFh, if any.
std::optional<SectionSize> section_past_ffff(const ModuleSizes& sizes);

// The report: one line per section, then the address range of the song data.
std::vector<std::string> size_lines(const ModuleSizes& sizes);

}  // namespace convzbl
