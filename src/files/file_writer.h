#pragma once
// Writes files so that a failure never destroys what was there, and writes the files of one
// run (the module, then the sample files) as one batch that shares the disk's flushes.
//
// One file is replaced atomically: its bytes go to a new temporary file beside the target
// (".NAME.PID-N.tmp", created exclusively, so it never clashes with another file), which is
// flushed to the disk and only then renamed over the target in one step. Details:
//   - A target that is a symbolic link is followed: the file it points to is replaced (or
//     created, for a dangling link) and the link stays. A loop of links cannot be written.
//   - A replaced file keeps its permission bits, set on the temporary before any byte is in
//     it; a new file gets those of a plain create under the umask. A file the user may not
//     write to is not replaced, as a plain write would refuse it too.
//   - A target that exists but is not a regular file (a device, a pipe) is written directly:
//     there is nothing there to preserve and a rename would replace the device itself. A
//     folder cannot be written.
//   - A regular file that already holds exactly the new bytes (the same song converted again,
//     sample files an edit of the song left as they were) is left in place: it gets no
//     temporary, and only its times are set to now, as a rewrite would set them. A
//     replacement costs a flush and a rename; comparing costs a read of the file.
//
// A batch takes each step for all its files before the next: every temporary is written and
// its write-back started, then each is flushed (the first flush commits the others' data
// too), then each is renamed over its target in order, and at the end each folder that
// received a new entry is synced once. What a failure leaves is as if the files were written
// one after the other: when file k fails at any step, the files before it are complete in
// their places, file k and every later file are exactly as they were, and no temporary
// remains. As the later files' temporaries exist while the earlier files are renamed, a
// nearly full disk may fail at an earlier file than one at a time would.
//
// Every failure gives the one message "Error writing file!", with the reason naming the file
// as the caller gave it and what the system said ("cannot write tune.sng.i: Permission
// denied", "demo is a directory").

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "common/status.h"
#include "files/file_system.h"

namespace convzbl {

extern const char kWriteErrorMessage[];

struct OutputFile {
  std::string name;
  std::span<const uint8_t> bytes;  // held by the caller until the batch is written
};

// Called with a file's index as soon as that file is in its place.
using FileWritten = std::function<void(std::size_t file)>;

Status write_files(std::span<const OutputFile> files, const FileWritten& written = nullptr,
                   FileSystem& file_system = system_file_system());

// One file, as a batch of one.
Status write_file(const OutputFile& file, FileSystem& file_system = system_file_system());

}  // namespace convzbl
