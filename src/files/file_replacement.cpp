#include "files/file_replacement.h"

#include <unistd.h>

#include <cerrno>

namespace convzbl {

namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int kLinkHops = 40;
// Tries at fresh temporary names before a folder full of leftovers counts as a failure.
constexpr int kTemporaryAttempts = 100;
// The target's name is cut to this length inside the temporary's name, so the temporary
// stays within the file system's name limit whenever the target does.
constexpr std::size_t kNameInTemporary = 200;

// The folder part of a path with its trailing '/', or "" for a bare name.
std::string folder_prefix(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links to the name that is really written. A relative link target counts
// from the folder that holds the link.
bool resolve_links(FileSystem& fs, std::string& path, FileInfo& info) {
  for (int hop = 0; hop <= kLinkHops; ++hop) {
    info = fs.inspect(path);
    if (info.kind != FileKind::symbolic_link) return true;
    std::string target;
    if (!fs.read_link(path, target) || target.empty()) return false;
    path = target.front() == '/' ? target : folder_prefix(path) + target;
  }
  return false;
}

bool write_all(FileSystem& fs, int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const long written = fs.write(fd, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

bool write_directly(FileSystem& fs, const std::string& path, std::span<const uint8_t> bytes) {
  const int fd = fs.open_truncated(path);
  if (fd < 0) return false;
  const bool written = write_all(fs, fd, bytes);
  return fs.close(fd) && written;
}

bool create_temporary(FileSystem& fs, Replacement& file) {
  const std::string prefix = folder_prefix(file.path);
  const std::string name = file.path.substr(prefix.size()).substr(0, kNameInTemporary);
  const std::string stem = prefix + "." + name + "." + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const std::string temporary = stem + std::to_string(attempt) + ".tmp";
    file.fd = fs.create_new(temporary);
    if (file.fd >= 0) {
      file.temporary = temporary;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The name really written, and whether it may be replaced.
bool find_target(FileSystem& fs, const std::string& name, Replacement& file, FileInfo& info) {
  file.path = name;
  if (!resolve_links(fs, file.path, info)) return false;
  file.direct = info.kind == FileKind::other;
  file.replacing = info.kind == FileKind::regular;
  return !file.replacing || fs.writable(file.path);
}

bool make_temporary(FileSystem& fs, const FileInfo& info, Replacement& file) {
  if (!create_temporary(fs, file)) return false;
  // The replaced file's permissions are set before a single byte can be read from the
  // temporary, so a private file never shows its new contents to anyone else.
  return !file.replacing || fs.set_mode(file.fd, info.mode);
}

bool write_temporary(FileSystem& fs, std::span<const uint8_t> bytes, Replacement& file) {
  if (!write_all(fs, file.fd, bytes)) return false;
  fs.start_write_back(file.fd);
  return true;
}

// Marks a regular target that holds the bytes already as one to leave in place.
bool held_already(FileSystem& fs, std::span<const uint8_t> bytes, Replacement& file) {
  file.unchanged = file.replacing && fs.holds(file.path, bytes);
  return file.unchanged;
}

}  // namespace

bool open_replacement(FileSystem& fs, const std::string& name, Replacement& file) {
  FileInfo info;
  if (!find_target(fs, name, file, info)) return false;
  return file.direct || make_temporary(fs, info, file);
}

bool fill_replacement(FileSystem& fs, std::span<const uint8_t> bytes, Replacement& file) {
  if (file.direct) return true;
  if (!held_already(fs, bytes, file)) return write_temporary(fs, bytes, file);
  discard_replacement(fs, file);
  return true;
}

bool prepare_replacement(FileSystem& fs, const std::string& name, std::span<const uint8_t> bytes,
                         Replacement& file) {
  FileInfo info;
  if (!find_target(fs, name, file, info)) return false;
  if (file.direct || held_already(fs, bytes, file)) return true;
  return make_temporary(fs, info, file) && write_temporary(fs, bytes, file);
}

bool flush_replacement(FileSystem& fs, Replacement& file) {
  if (file.direct || file.unchanged) return true;
  const bool synced = fs.sync(file.fd);
  // A failed close may still have released the descriptor, so it is never tried again.
  const bool closed = fs.close(file.fd);
  file.fd = -1;
  return synced && closed;
}

bool put_in_place(FileSystem& fs, Replacement& file, std::span<const uint8_t> bytes) {
  if (file.direct) return write_directly(fs, file.path, bytes);
  if (file.unchanged) return fs.touch(file.path);
  if (!fs.rename(file.temporary, file.path)) return false;
  file.temporary.clear();
  return true;
}

void discard_replacement(FileSystem& fs, Replacement& file) {
  if (file.fd >= 0) fs.close(file.fd);
  file.fd = -1;
  if (!file.temporary.empty()) fs.remove(file.temporary);
  file.temporary.clear();
}

std::string replaced_folder(const Replacement& file) {
  const std::string prefix = folder_prefix(file.path);
  return prefix.empty() ? "." : prefix;
}

}  // namespace convzbl
