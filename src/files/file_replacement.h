#pragma once
// The steps that put new contents under a file's name without a failure ever destroying what
// was there. The output batch takes each step for all its files before the next, so that the
// disk's flushes are shared:
//   1. prepare_replacement follows links to the name really written, creates a new temporary
//      file beside it (exclusively, so it never clashes with another file), gives it the
//      replaced file's permissions, writes every byte and starts the write-back;
//   2. flush_replacement flushes the temporary to the disk and closes it;
//   3. put_in_place renames it over the target in one step.
// discard_replacement closes and removes whatever a file's steps left when a later step, of
// this file or an earlier one, failed. A target that exists but is not a regular file (a
// device, a pipe) gets no temporary: put_in_place writes it directly, as a plain write would.
//
// A regular file that already holds exactly the new bytes (the same song converted again, or
// sample files that an edit of the song left as they were) is not replaced: it gets no
// temporary, and put_in_place only sets its times to now, as a rewrite would. A replacement
// costs this disk a flush and, for the replaced file's blocks, a discard that the rename
// waits for; comparing costs a read of the file.

#include <cstdint>
#include <span>
#include <string>

#include "files/file_system.h"

namespace convzbl {

struct Replacement {
  std::string path;        // the name really written, links followed
  bool direct = false;     // a device or a pipe, written in place by put_in_place
  std::string temporary;   // the temporary's name while it exists, else ""
  int fd = -1;             // the temporary's descriptor while it is open
  bool replacing = false;  // the target is a regular file
  bool unchanged = false;  // the target holds the new bytes already: left in place
};

// Each step returns false on failure, leaving what discard_replacement cleans up.
bool prepare_replacement(FileSystem& fs, const std::string& name, std::span<const uint8_t> bytes,
                         Replacement& file);
// prepare_replacement in two parts, for a file whose temporary is made before its bytes are
// known: open_replacement up to the permissions, fill_replacement the bytes and write-back
// (or, for a target that holds them already, the removal of the temporary).
bool open_replacement(FileSystem& fs, const std::string& name, Replacement& file);
bool fill_replacement(FileSystem& fs, std::span<const uint8_t> bytes, Replacement& file);
bool flush_replacement(FileSystem& fs, Replacement& file);
bool put_in_place(FileSystem& fs, Replacement& file, std::span<const uint8_t> bytes);
void discard_replacement(FileSystem& fs, Replacement& file);

// The folder whose entry put_in_place renamed, to be synced so the rename lasts; only files
// that are neither direct nor unchanged are renamed.
std::string replaced_folder(const Replacement& file);

}  // namespace convzbl
