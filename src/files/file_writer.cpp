#include "files/file_writer.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace convzbl {

const char kWriteErrorMessage[] = "Error writing file!";

namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int kLinkHops = 40;
// Tries at fresh temporary names before a folder full of leftovers counts as a failure.
constexpr int kTemporaryAttempts = 100;
// The target's name is cut to this length inside the temporary's name, so the temporary
// stays within the file system's name limit whenever the target does.
constexpr std::size_t kNameInTemporary = 200;

// Each step returns 0 or the errno of the call that failed, taken at once, before any
// cleaning up can overwrite it. A call that failed without saying why counts as EIO.
int failed_call() {
  return errno != 0 ? errno : EIO;
}

// One file of a batch on its way to its place.
struct Replacement {
  std::string path;        // the name really written, links followed
  bool direct = false;     // a device or a pipe, written in place when its turn comes
  std::string temporary;   // the temporary's name while it exists, else ""
  int fd = -1;             // the temporary's descriptor while it is open
  bool replacing = false;  // the target is a regular file
  bool unchanged = false;  // the target holds the new bytes already: left in place
};

// The folder part of a path with its trailing separator, or "" for a bare name.
std::string folder_prefix(const std::string& path) {
  return path.substr(0, folder_part_length(path));
}

// Follows symbolic links to the name that is really written. A relative link target counts
// from the folder that holds the link.
int resolve_links(FileSystem& fs, std::string& path, FileInfo& info) {
  for (int hop = 0; hop <= kLinkHops; ++hop) {
    info = fs.inspect(path);
    if (info.kind != FileKind::symbolic_link) return 0;
    std::string target;
    errno = 0;
    if (!fs.read_link(path, target)) return failed_call();
    if (target.empty()) return ENOENT;
    path = is_rooted_path(target) ? target : folder_prefix(path) + target;
  }
  return ELOOP;
}

int write_all(FileSystem& fs, int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    errno = 0;
    const long written = fs.write(fd, bytes.data(), bytes.size());
    if (written < 0) return failed_call();
    if (written == 0) return EIO;  // no progress and no reason: give up rather than spin
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

int write_directly(FileSystem& fs, const std::string& path, std::span<const uint8_t> bytes) {
  errno = 0;
  const int fd = fs.open_truncated(path);
  if (fd < 0) return failed_call();
  const int error = write_all(fs, fd, bytes);
  errno = 0;
  if (!fs.close(fd) && error == 0) return failed_call();
  return error;
}

int create_temporary(FileSystem& fs, Replacement& file) {
  const std::string prefix = folder_prefix(file.path);
  const std::string name = file.path.substr(prefix.size()).substr(0, kNameInTemporary);
  const std::string stem = prefix + "." + name + "." + std::to_string(current_process_id()) + "-";
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const std::string temporary = stem + std::to_string(attempt) + ".tmp";
    errno = 0;
    file.fd = fs.create_new(temporary);
    if (file.fd >= 0) {
      file.temporary = temporary;
      return 0;
    }
    if (errno != EEXIST) return failed_call();
  }
  return EEXIST;
}

// Step 1: follows links to the name really written and, unless it is written directly or
// holds the bytes already, writes the temporary and starts its write-back.
int prepare(FileSystem& fs, const OutputFile& output, Replacement& file) {
  FileInfo info;
  file.path = output.name;
  if (const int error = resolve_links(fs, file.path, info); error != 0) return error;
  if (info.kind == FileKind::directory) return EISDIR;
  file.direct = info.kind == FileKind::other;
  file.replacing = info.kind == FileKind::regular;
  if (file.direct) return 0;
  errno = 0;
  if (file.replacing && !fs.writable(file.path)) return failed_call();
  file.unchanged = file.replacing && fs.holds(file.path, output.bytes);
  if (file.unchanged) return 0;
  if (const int error = create_temporary(fs, file); error != 0) return error;
  // The replaced file's permissions are set before a single byte can be read from the
  // temporary, so a private file never shows its new contents to anyone else.
  errno = 0;
  if (file.replacing && !fs.set_mode(file.fd, info.mode)) return failed_call();
  if (const int error = write_all(fs, file.fd, output.bytes); error != 0) return error;
  fs.start_write_back(file.fd);
  return 0;
}

// Step 2: flushes the temporary to the disk and closes it.
int flush(FileSystem& fs, Replacement& file) {
  if (file.direct || file.unchanged) return 0;
  errno = 0;
  int error = fs.sync(file.fd) ? 0 : failed_call();
  // A failed close may still have released the descriptor, so it is never tried again.
  errno = 0;
  if (!fs.close(file.fd) && error == 0) error = failed_call();
  file.fd = -1;
  return error;
}

// Step 3: puts the file in its place.
int put_in_place(FileSystem& fs, const OutputFile& output, Replacement& file) {
  if (file.direct) return write_directly(fs, file.path, output.bytes);
  errno = 0;
  if (file.unchanged) return fs.touch(file.path) ? 0 : failed_call();
  if (!fs.rename(file.temporary, file.path)) return failed_call();
  file.temporary.clear();
  return 0;
}

// Closes and removes whatever a file's steps left when a later step, of this file or an
// earlier one, failed.
void discard(FileSystem& fs, Replacement& file) {
  if (file.fd >= 0) fs.close(file.fd);
  file.fd = -1;
  if (!file.temporary.empty()) fs.remove(file.temporary);
  file.temporary.clear();
}

// The folder whose entry a rename changed, to be synced so the rename lasts.
std::string renamed_folder(const Replacement& file) {
  const std::string prefix = folder_prefix(file.path);
  return prefix.empty() ? "." : prefix;
}

std::string reason(const std::string& name, int error) {
  if (error == EISDIR) return name + " is a directory";
  return "cannot write " + name + ": " + error_text(error);
}

}  // namespace

// Each step goes over the files that passed every earlier step and stops at the first
// failure, so the files placed at the end are always the ones before the first failing file,
// and the last failure seen is that file's.
Status write_files(std::span<const OutputFile> files, const FileWritten& written,
                   FileSystem& file_system) {
  std::vector<Replacement> pending(files.size());
  int error = 0;
  std::size_t prepared = 0;
  while (prepared < files.size() &&
         (error = prepare(file_system, files[prepared], pending[prepared])) == 0) {
    ++prepared;
  }
  std::size_t flushed = 0;
  while (flushed < prepared) {
    if (const int failure = flush(file_system, pending[flushed]); failure != 0) {
      error = failure;
      break;
    }
    ++flushed;
  }
  std::vector<std::string> folders;
  std::size_t placed = 0;
  for (; placed < flushed; ++placed) {
    Replacement& file = pending[placed];
    if (const int failure = put_in_place(file_system, files[placed], file); failure != 0) {
      error = failure;
      break;
    }
    if (!file.direct && !file.unchanged) {
      const std::string folder = renamed_folder(file);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
      }
    }
    if (written) written(placed);
  }
  // What is left is removed before the folders are synced.
  for (Replacement& file : pending) discard(file_system, file);
  for (const std::string& folder : folders) file_system.sync_folder(folder);
  if (placed == files.size()) return Status::ok();
  return Status::fail(kWriteErrorMessage, reason(files[placed].name, error));
}

Status write_file(const OutputFile& file, FileSystem& file_system) {
  return write_files({&file, 1}, nullptr, file_system);
}

}  // namespace convzbl
