/*
 * Implements the FileSystem interface on POSIX calls, along with the path rules and process id
 * that go with it. The object has no fields: the caller gets a descriptor from create_new or
 * open_truncated, hands it to write and sync, and must close it. The comparison and the folder
 * sync open and close descriptors of their own.
 */
#include "files/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace convzbl {

namespace {

// Files are compared this many bytes at a time.
constexpr std::size_t kCompareChunk = std::size_t(64) << 10;

// Only some systems can start the write-back alone; elsewhere the sync does all the work.
void start_data_write_back(int fd) {
#if defined(__linux__)
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  static_cast<void>(fd);
#endif
}

class SystemFileSystem final : public FileSystem {
 public:
  FileInfo inspect(const std::string& path) override {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return {FileKind::missing, 0};
    // Devices, pipes and sockets match none of the tests below and stay other.
    FileKind kind = FileKind::other;
    if (S_ISREG(info.st_mode)) kind = FileKind::regular;
    if (S_ISLNK(info.st_mode)) kind = FileKind::symbolic_link;
    if (S_ISDIR(info.st_mode)) kind = FileKind::directory;
    return {kind, static_cast<uint32_t>(info.st_mode & 07777)};
  }

  bool read_link(const std::string& path, std::string& target) override {
    std::vector<char> text(256);
    for (;;) {
      const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
      if (length < 0) return false;
      // readlink cuts a long target without an error and adds no closing zero, so only a result
      // shorter than the buffer is known to be whole. A 256-byte target fills the first buffer and
      // is read again with 512.
      if (static_cast<std::size_t>(length) < text.size()) {
        target.assign(text.data(), static_cast<std::size_t>(length));
        return true;
      }
      text.resize(text.size() * 2);
    }
  }

  bool writable(const std::string& path) override { return ::access(path.c_str(), W_OK) == 0; }

  bool holds(const std::string& path, std::span<const uint8_t> bytes) override {
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe; the fstat below
    // then rejects it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<uint64_t>(info.st_size) == bytes.size();
    std::vector<uint8_t> chunk(same ? std::min(bytes.size(), kCompareChunk) : 0);
    for (std::size_t at = 0; same && at < bytes.size();) {
      const ssize_t got = ::read(fd, chunk.data(), std::min(chunk.size(), bytes.size() - at));
      if (got < 0 && errno == EINTR) continue;
      // A read may return less than asked, so just the bytes that came are compared; 0 means the
      // file ended early. For 100000 bytes, full reads take 65536 and then 34464.
      same = got > 0 && std::memcmp(chunk.data(), bytes.data() + at, std::size_t(got)) == 0;
      at += got > 0 ? std::size_t(got) : 0;
    }
    // Nothing may follow: a file that grew since the size was read is not the same.
    uint8_t more;
    same = same && ::read(fd, &more, 1) == 0;
    ::close(fd);
    return same;
  }

  bool touch(const std::string& path) override {
    return ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == 0;
  }

  int create_new(const std::string& path) override {
    // O_EXCL makes the existence check and the creation one step, and refuses a symbolic link even
    // if it points nowhere.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }

  int open_truncated(const std::string& path) override {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  }

  long write(int fd, const uint8_t* bytes, std::size_t size) override {
    ssize_t written;
    // A signal that arrives before any byte is written just repeats the call; a short count goes
    // back to the caller, which must write the rest.
    do {
      written = ::write(fd, bytes, size);
    } while (written < 0 && errno == EINTR);
    return static_cast<long>(written);
  }

  void start_write_back(int fd) override { start_data_write_back(fd); }

  bool set_mode(int fd, uint32_t mode) override {
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
  }

  bool sync(int fd) override { return ::fsync(fd) == 0; }

  // A failed close may still have released the descriptor, so it is never retried.
  bool close(int fd) override { return ::close(fd) == 0; }

  bool rename(const std::string& from, const std::string& to) override {
    // This fails across file systems, so the source must lie on the target's own, as a temporary
    // beside it normally does.
    return ::rename(from.c_str(), to.c_str()) == 0;
  }

  bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

  void sync_folder(const std::string& folder) override {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
  }
};

}  // namespace

unsigned long current_process_id() {
  return static_cast<unsigned long>(::getpid());
}

std::string error_text(int error) {
  return std::strerror(error);
}

bool is_path_separator(char c) {
  return c == '/';
}

bool is_rooted_path(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

std::size_t folder_part_length(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "out/a.wav" gives 4, so the slash stays with the folder.
  return slash == std::string::npos ? 0 : slash + 1;
}

FileSystem& system_file_system() {
  // Built on the first call, and only once even when threads race to it.
  static SystemFileSystem file_system;
  return file_system;
}

}  // namespace convzbl
