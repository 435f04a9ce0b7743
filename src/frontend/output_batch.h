#pragma once
// Writes all the files of one run (the module, then the sample files) so that a failure never
// destroys a file and the disk's flushes are shared between them. Each file is replaced as the
// steps of file_replacement.h say, but each step is taken for every file before the next:
// all temporaries are written and their write-back started, then each is flushed (the first
// flush commits the others' data too), then each is renamed over its target in order, and at
// the end each folder that received a file is synced once.
//
// What a failure leaves is as if the files were written one after the other: when file k
// fails at any step, the files before it are complete in their places, file k and every later
// file are left exactly as they were, and no temporary remains. Every failure gives the one
// message "Error writing file!". As the temporaries of later files exist while earlier files
// are renamed, a nearly full disk may fail at an earlier file than one at a time would.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "common/status.h"
#include "frontend/file_system.h"

namespace convzbl {

extern const char kWriteErrorMessage[];

struct OutputFile {
  std::string name;
  std::span<const uint8_t> bytes;  // held by the caller until the batch is written
};

// Called with a file's index as soon as that file is in its place.
using FileWritten = std::function<void(std::size_t file)>;

Status write_output_batch(std::span<const OutputFile> files, const FileWritten& written,
                          FileSystem& file_system = system_file_system());

}  // namespace convzbl
