#include "frontend/output_batch.h"

#include <algorithm>
#include <vector>

#include "frontend/file_replacement.h"

namespace convzbl {

const char kWriteErrorMessage[] = "Error writing file!";

Status write_output_batch(std::span<const OutputFile> files, const FileWritten& written,
                          FileSystem& file_system) {
  std::vector<Replacement> pending(files.size());
  // Each step goes over the files that passed every earlier step and stops at the first
  // failure, so the files placed at the end are always the ones before the first failure.
  std::size_t prepared = 0;
  while (prepared < files.size() && prepare_replacement(file_system, files[prepared].name,
                                                        files[prepared].bytes, pending[prepared])) {
    ++prepared;
  }
  std::size_t flushed = 0;
  while (flushed < prepared && flush_replacement(file_system, pending[flushed])) ++flushed;

  std::vector<std::string> folders;
  std::size_t placed = 0;
  while (placed < flushed && put_in_place(file_system, pending[placed], files[placed].bytes)) {
    if (!pending[placed].direct) {
      const std::string folder = replaced_folder(pending[placed]);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
      }
    }
    if (written) written(placed);
    ++placed;
  }

  for (Replacement& file : pending) discard_replacement(file_system, file);
  for (const std::string& folder : folders) file_system.sync_folder(folder);
  return placed == files.size() ? Status::ok() : Status::fail(kWriteErrorMessage);
}

}  // namespace convzbl
