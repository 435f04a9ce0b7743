#pragma once
// Whole-file reading of the inputs.

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"

namespace convzbl {

// Fills bytes with exactly the file's contents. Fails with "Error opening file:" + name when
// the file cannot be opened, and with "Filesize error" when it is empty, not a regular file
// or cannot be read whole; the reason names the file and why ("cannot open missing.sng: No
// such file or directory", "demo is a directory", "cannot read song.sng: it is empty").
Status load_file(const std::string& name, std::vector<uint8_t>& bytes);

}  // namespace convzbl
