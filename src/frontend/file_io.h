#pragma once
// Whole-file reading of the inputs and writing of an output buffer in one piece.

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"
#include "frontend/file_system.h"
#include "output/output_buffer.h"

namespace convzbl {

// Fills bytes with exactly the file's contents. Fails with "Error opening file:" + name when
// the file cannot be opened, and with "Filesize error" when it is empty, not a regular file
// or cannot be read whole.
Status load_file(const std::string& name, std::vector<uint8_t>& bytes);

// Writes the buffer's contents to the named file through write_file_safely: a failure gives
// "Error writing file!" and leaves an existing file as it was. An overflowed buffer is not
// written at all.
Status write_output_file(const std::string& name, const OutputBuffer& out,
                         FileSystem& file_system = system_file_system());

}  // namespace convzbl
