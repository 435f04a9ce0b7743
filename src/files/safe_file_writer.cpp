/*
 * Passes one name with its bytes on as a batch of one, without a callback.
 */
#include "files/safe_file_writer.h"

namespace convzbl {

Status write_file_safely(const std::string& name, std::span<const uint8_t> bytes,
                         FileSystem& file_system) {
  const OutputFile file{name, bytes};
  return write_output_batch({&file, 1}, nullptr, file_system);
}

}  // namespace convzbl
