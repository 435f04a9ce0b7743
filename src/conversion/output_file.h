#pragma once
// The module's output buffer as a file of the run's batch.

#include <string>
#include <vector>

#include "common/status.h"
#include "files/file_writer.h"
#include "output/output_buffer.h"

namespace convzbl {

// Adds the buffer's filled part under the given name to the files of a run's batch; the
// buffer must outlive the batch. An overflowed buffer is not written at all: it fails with
// "Output too large: ..." and adds nothing.
Status add_output_file(const std::string& name, const OutputBuffer& out,
                       std::vector<OutputFile>& files);

}  // namespace convzbl
