/*
 * Collects the requested binaries and sources in one list, then writes them in that order and
 * stops at the first failure. Without either option the list stays empty and the call succeeds.
 */
#include "cli/check_outputs.h"

#include "export/module_binaries.h"
#include "export/portable_source.h"
#include "files/file_writer.h"

namespace convzbl {

namespace {

Status write_bytes(const NamedBytes& file) {
  const Status status = write_file({file.name, file.bytes});
  if (!status.is_ok()) {
    // Adds the file name to the message but passes the reason on unchanged.
    return Status::fail(status.message() + " (" + file.name + ")", status.reason());
  }
  return Status::ok();
}

}  // namespace

Status write_check_outputs(const CheckCommandLine& line, const ModuleImage& image,
                           const std::string& module_file, std::vector<std::string>& written) {
  std::vector<NamedBytes> files;
  if (line.has("--binary")) {
    if (Status status = module_binaries(image, module_file, files); !status.is_ok()) {
      return naming_file(module_file, status);
    }
  }
  if (line.has("--portable")) {
    std::vector<NamedBytes> sources;
    if (Status status = portable_sources(image, module_file, sources); !status.is_ok()) {
      return naming_file(module_file, status);
    }
    files.insert(files.end(), sources.begin(), sources.end());
  }
  for (const NamedBytes& file : files) {
    if (Status status = write_bytes(file); !status.is_ok()) return status;
    // Added only after its write succeeded, so after a failure `written` still names the files
    // completed before it.
    written.push_back("Wrote " + file.name + " (" + std::to_string(file.bytes.size()) + " bytes)");
  }
  return Status::ok();
}

}  // namespace convzbl
