#pragma once
// Whole-file reading of the inputs and writing of an output buffer in one piece.

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"
#include "files/output_batch.h"
#include "output/output_buffer.h"

namespace convzbl {

// Fills bytes with exactly the file's contents. Fails with "Error opening file:" + name when
// the file cannot be opened, and with "Filesize error" when it is empty, not a regular file
// or cannot be read whole.
Status load_file(const std::string& name, std::vector<uint8_t>& bytes);

// Adds the buffer's filled part under the given name to the files of a run's output batch;
// the buffer must outlive the batch. An overflowed buffer is not written at all: it fails
// with "Output too large: ..." and adds nothing.
Status add_output_file(const std::string& name, const OutputBuffer& out,
                       std::vector<OutputFile>& files);

}  // namespace convzbl
