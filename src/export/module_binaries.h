#pragma once
// The binary files an assembler run writes from a module, for users who include binaries
// instead of assembling the module: each file its `output` lines name, under that name (so
// relative to the folder the assembler runs in), holding exactly the file's bytes. A module
// that names no file (the sound-effect module) gives one file named after the module file,
// ".bin" in place of a final ".i" (tune.zbl.i gives tune.zbl.bin).

#include <cstdint>
#include <string>
#include <vector>

#include "check/module_image.h"
#include "common/status.h"

namespace convzbl {

struct NamedBytes {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The name a file of the image is written under; `module_file` is the module text's own name.
std::string binary_file_name(const ModuleFile& file, const std::string& module_file);

// Every file of the image, in the order the module opens them. Fails, writing nothing, when
// a file's data runs past address FFFFh, which the module's assembler refuses.
Status module_binaries(const ModuleImage& image, const std::string& module_file,
                       std::vector<NamedBytes>& binaries);

// Fails as module_binaries does when some file's data runs past FFFFh, naming the file and the
// last label before the limit.
Status check_address_limit(const ModuleImage& image, const std::string& module_file);

}  // namespace convzbl
