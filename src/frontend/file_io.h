#pragma once
// Whole-file reading of the inputs and one-piece writing of an output buffer.

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"
#include "output/output_buffer.h"

namespace convzbl {

// Fills bytes with exactly the file's contents. Fails with "Error opening file:" + name when
// the file cannot be opened, and with "Filesize error" when it is empty, not a regular file
// or cannot be read whole.
Status load_file(const std::string& name, std::vector<uint8_t>& bytes);

// Writes the buffer's contents to the named file, created or truncated. An overflowed buffer
// is not written at all. Any failure to create, write or close the file gives
// "Error writing file!", and a regular file left half-written is removed.
Status write_output_file(const std::string& name, const OutputBuffer& out);

}  // namespace convzbl
