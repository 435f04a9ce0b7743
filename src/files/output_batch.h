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
// Later files may also be made ready (written and flushed) ahead of earlier ones, as
// ReadyFiles below; they still take their places after them. A file that holds its bytes
// already takes no step but the setting of its times, in its turn (file_replacement.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "common/status.h"
#include "files/file_replacement.h"
#include "files/file_system.h"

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

// Files of a batch made ready ahead of the others: each written to its temporary, its
// write-back started, then each flushed, stopping at the first failure; none is in its place
// yet. A run makes its sample files ready while the module is still being compiled, so
// their flushes are off the end of the run. What place_ready_files did not put in place is
// removed when the object goes. The bytes are held by the caller until then.
class ReadyFiles {
 public:
  explicit ReadyFiles(std::span<const OutputFile> files,
                      FileSystem& file_system = system_file_system());
  // The same in two parts, for files whose bytes are not known yet: their temporaries are
  // made now (up to the permissions), and fill() writes, starts and flushes them later.
  explicit ReadyFiles(std::span<const std::string> names,
                      FileSystem& file_system = system_file_system());
  // The files' bytes, in the order of the names; each name must be the one given before.
  void fill(std::span<const OutputFile> files);
  ~ReadyFiles();
  ReadyFiles(const ReadyFiles&) = delete;
  ReadyFiles& operator=(const ReadyFiles&) = delete;

 private:
  friend Status place_ready_files(std::initializer_list<ReadyFiles*> groups,
                                  const FileWritten& written);
  FileSystem& file_system_;
  std::vector<OutputFile> files_;
  std::vector<Replacement> pending_;
  std::size_t opened_ = 0;  // temporaries made, before the first failure
  std::size_t ready_ = 0;   // the files before the first failure
};

// Puts the files of the groups in their places, in order, the groups' files one after the
// other, and syncs each folder that received one: what write_output_batch does after its
// flushes, with the same outcome of a failure. The files before the first one that failed,
// whether in being made ready or in taking its place, are placed; the rest are left as they
// were. `written` counts the files across the groups. The groups must share one file system.
Status place_ready_files(std::initializer_list<ReadyFiles*> groups, const FileWritten& written);

}  // namespace convzbl
