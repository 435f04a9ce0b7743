/*
 * Turns a finished output buffer into one entry of a write batch.
 */
#include "conversion/output_file.h"

namespace convzbl {

Status add_output_file(const std::string& name, const OutputBuffer& out,
                       std::vector<OutputFile>& files) {
  if (out.overflowed()) {
    return Status::fail("Output too large: it passes " + std::to_string(out.capacity()) +
                        " bytes, so " + name + " is not written");
  }
  // The span is a view, so later writes to the buffer change the file's bytes.
  files.push_back({name, std::span<const uint8_t>(out.data(), out.output_length())});
  return Status::ok();
}

}  // namespace convzbl
