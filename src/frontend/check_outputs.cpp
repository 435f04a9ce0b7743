/*
 * Gathers the contents of the requested binaries and portable sources in one list, then writes
 * them in order, so a failure in building either kind returns before the first write.
 */
#include "frontend/check_outputs.h"

#include <algorithm>

#include "decode/module_binaries.h"
#include "decode/portable_source.h"
#include "frontend/file_io.h"
#include "output/output_buffer.h"

namespace convzbl {

namespace {

Status write_bytes(const NamedBytes& file) {
  // Capacity equals the file's size, so 300 bytes fit without overflow; an empty file gets
  // capacity 1 but keeps length 0.
  OutputBuffer out(std::max<uint32_t>(1, static_cast<uint32_t>(file.bytes.size())));
  for (const uint8_t byte : file.bytes) out.append(byte);
  const Status status = write_output_file(file.name, out);
  if (!status.is_ok()) return Status::fail(status.message() + " (" + file.name + ")");
  return Status::ok();
}

}  // namespace

Status write_check_outputs(const CheckCommandLine& line, const ModuleImage& image,
                           const std::string& module_file, std::vector<std::string>& written) {
  std::vector<NamedBytes> files;
  if (line.has("--binary")) {
    if (Status status = module_binaries(image, module_file, files); !status.is_ok()) {
      return status;
    }
  }
  if (line.has("--portable")) {
    std::vector<NamedBytes> sources;
    if (Status status = portable_sources(image, module_file, sources); !status.is_ok()) {
      return status;
    }
    files.insert(files.end(), sources.begin(), sources.end());
  }
  for (const NamedBytes& file : files) {
    // If the third write fails, the first two files stay on disk and their lines stay in written,
    // which is appended to and never cleared here.
    if (Status status = write_bytes(file); !status.is_ok()) return status;
    written.push_back("Wrote " + file.name + " (" + std::to_string(file.bytes.size()) + " bytes)");
  }
  return Status::ok();
}

}  // namespace convzbl
