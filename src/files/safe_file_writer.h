#pragma once
// Writes a whole file so that a failure never destroys what was there before.
//
// The bytes go to a new temporary file beside the target (created exclusively, so it can
// never clash with another file), are flushed to the disk, and only then is the temporary
// renamed over the target in one step. On any failure the temporary is removed and the
// target is left exactly as it was. Details:
//   - A target that is a symbolic link is followed: the file it points to is replaced (or
//     created, for a dangling link) and the link stays.
//   - A replaced file keeps its permission bits; a new file gets those of a plain create
//     under the umask. A file the user may not write to is not replaced, as a plain write
//     would refuse it too.
//   - A target that exists but is not a regular file (a device, a pipe) is written directly;
//     there is nothing there to preserve and a rename would replace the device itself.
// Every failure gives the one message "Error writing file!". It is the output batch of one
// file; a run that writes several files writes them as one batch.

#include <cstdint>
#include <span>
#include <string>

#include "common/status.h"
#include "files/file_system.h"
#include "files/output_batch.h"

namespace convzbl {

Status write_file_safely(const std::string& name, std::span<const uint8_t> bytes,
                         FileSystem& file_system = system_file_system());

}  // namespace convzbl
