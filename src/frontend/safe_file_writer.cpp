#include "frontend/safe_file_writer.h"

#include <unistd.h>

#include <cerrno>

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

Status write_failed() {
  return Status::fail(kWriteErrorMessage);
}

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

// A device or a pipe: written in place, as a plain write would.
Status write_directly(FileSystem& fs, const std::string& path, std::span<const uint8_t> bytes) {
  const int fd = fs.open_truncated(path);
  if (fd < 0) return write_failed();
  bool written = write_all(fs, fd, bytes);
  written = fs.close(fd) && written;
  return written ? Status::ok() : write_failed();
}

Status replace_through_temporary(FileSystem& fs, const std::string& path, const FileInfo& info,
                                 std::span<const uint8_t> bytes) {
  const bool replacing = info.kind == FileKind::regular;
  if (replacing && !fs.writable(path)) return write_failed();

  const std::string prefix = folder_prefix(path);
  const std::string name = path.substr(prefix.size()).substr(0, kNameInTemporary);
  const std::string stem = prefix + "." + name + "." + std::to_string(::getpid()) + "-";
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryAttempts && fd < 0; ++attempt) {
    temporary = stem + std::to_string(attempt) + ".tmp";
    fd = fs.create_new(temporary);
    if (fd < 0 && errno != EEXIST) return write_failed();
  }
  if (fd < 0) return write_failed();

  // The replaced file's permissions are set before a single byte can be read from the
  // temporary, so a private file never shows its new contents to anyone else.
  bool ok = !replacing || fs.set_mode(fd, info.mode);
  ok = ok && write_all(fs, fd, bytes) && fs.sync(fd);
  ok = fs.close(fd) && ok;
  ok = ok && fs.rename(temporary, path);
  if (!ok) {
    fs.remove(temporary);
    return write_failed();
  }
  fs.sync_folder(prefix.empty() ? "." : prefix);
  return Status::ok();
}

}  // namespace

Status write_file_safely(const std::string& name, std::span<const uint8_t> bytes,
                         FileSystem& file_system) {
  std::string path = name;
  FileInfo info;
  if (!resolve_links(file_system, path, info)) return write_failed();
  if (info.kind == FileKind::other) return write_directly(file_system, path, bytes);
  return replace_through_temporary(file_system, path, info, bytes);
}

}  // namespace convzbl
