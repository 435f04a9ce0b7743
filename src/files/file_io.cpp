/*
 * Reads an input whole into a vector and queues a filled output buffer for the run's batch, each
 * reporting trouble through Status.
 */
#include "files/file_io.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace convzbl {

Status load_file(const std::string& name, std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return Status::fail("Error opening file:" + name);

  // A directory or a device opens but has no size worth trusting.
  std::error_code error;
  bool whole = std::filesystem::is_regular_file(name, error) && std::fseek(file, 0, SEEK_END) == 0;
  const long size = whole ? std::ftell(file) : -1;
  // A failed check or ftell leaves size at -1, so this one test turns away both errors and empty
  // files before the resize.
  whole = size > 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (whole) {
    bytes.resize(static_cast<std::size_t>(size));
    whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  if (!whole) {
    bytes.clear();
    return Status::fail("Filesize error");
  }
  return Status::ok();
}

Status add_output_file(const std::string& name, const OutputBuffer& out,
                       std::vector<OutputFile>& files) {
  if (out.overflowed()) {
    return Status::fail("Output too large: it passes " + std::to_string(out.capacity()) +
                        " bytes, so " + name + " is not written");
  }
  // The span views the buffer's memory without copying it, so the buffer must not be refilled
  // while the batch still needs it.
  files.push_back({name, std::span<const uint8_t>(out.data(), out.output_length())});
  return Status::ok();
}

}  // namespace convzbl
