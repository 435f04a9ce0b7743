// The file system through the Windows calls. Names are taken as the user typed them, in the
// system's code page, and handed to the wide-character calls. Descriptors are the C
// library's, each owning its Windows handle, so the writer's int descriptors work unchanged.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/file_system.h"
#include "files/system_words_windows.h"

namespace convzbl {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Files are compared this many bytes at a time.
constexpr DWORD kCompareChunk = DWORD(64) << 10;
// One write call takes at most this much; the writer loops over the rest.
constexpr std::size_t kLargestWrite = std::size_t(1) << 30;

// Opens an existing entry of any kind, folders included, without following a final link.
HANDLE open_entry(const std::string& path, DWORD access, DWORD flags) {
  return CreateFileW(wide_path(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                     flags | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

int descriptor_for(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) {
    set_errno_from_last_error();
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool is_symbolic_link(HANDLE handle, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  FILE_ATTRIBUTE_TAG_INFO tag;
  return GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
         tag.ReparseTag == IO_REPARSE_TAG_SYMLINK;
}

// Whether a handle reads exactly these bytes, to its end.
bool reads_exactly(HANDLE handle, std::span<const uint8_t> bytes) {
  std::vector<uint8_t> chunk(
      std::min<std::size_t>(std::max<std::size_t>(bytes.size(), 1), kCompareChunk));
  for (std::size_t at = 0; at < bytes.size();) {
    DWORD got = 0;
    const DWORD want = DWORD(std::min<std::size_t>(chunk.size(), bytes.size() - at));
    if (!ReadFile(handle, chunk.data(), want, &got, nullptr) || got == 0) return false;
    if (std::memcmp(chunk.data(), bytes.data() + at, got) != 0) return false;
    at += got;
  }
  // Nothing may follow: a file that grew since its size was read is not the same.
  DWORD more = 0;
  return ReadFile(handle, chunk.data(), 1, &more, nullptr) && more == 0;
}

class WindowsFileSystem final : public FileSystem {
 public:
  FileInfo inspect(const std::string& path) override {
    const HANDLE handle = open_entry(path, 0, FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE) return {FileKind::missing, 0};
    FileInfo info{FileKind::other, 0};
    BY_HANDLE_FILE_INFORMATION about;
    if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &about)) {
      const DWORD attributes = about.dwFileAttributes;
      // Windows keeps no permission bits: a read-only file is one nobody may write.
      info.mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
      if (is_symbolic_link(handle, attributes)) {
        info.kind = FileKind::symbolic_link;
      } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        info.kind = FileKind::directory;
      } else {
        info.kind = FileKind::regular;
      }
    }
    CloseHandle(handle);
    return info;
  }

  // Windows resolves the whole chain at once and gives the final file's full name.
  bool read_link(const std::string& path, std::string& target) override {
    const HANDLE handle = open_entry(path, 0, 0);
    if (handle == INVALID_HANDLE_VALUE) {
      set_errno_from_last_error();
      return false;
    }
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), 0);
    if (length >= name.size()) {
      name.resize(length);
      length = GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), 0);
    }
    if (length == 0 || length >= name.size()) set_errno_from_last_error();
    CloseHandle(handle);
    if (length == 0 || length >= name.size()) return false;
    name.resize(length);
    target = narrow_path(name);
    return true;
  }

  // A read-only file is refused by name, as not every file system behind the calls refuses
  // to open it for writing.
  bool writable(const std::string& path) override {
    const DWORD attributes = GetFileAttributesW(wide_path(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      errno = EACCES;
      return false;
    }
    const HANDLE handle = open_entry(path, GENERIC_WRITE, 0);
    if (handle == INVALID_HANDLE_VALUE) {
      set_errno_from_last_error();
      return false;
    }
    CloseHandle(handle);
    return true;
  }

  bool holds(const std::string& path, std::span<const uint8_t> bytes) override {
    const HANDLE handle = open_entry(path, GENERIC_READ, 0);
    if (handle == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    const bool same = GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size) &&
                      uint64_t(size.QuadPart) == bytes.size() && reads_exactly(handle, bytes);
    CloseHandle(handle);
    return same;
  }

  bool touch(const std::string& path) override {
    const HANDLE handle = open_entry(path, FILE_WRITE_ATTRIBUTES, 0);
    if (handle == INVALID_HANDLE_VALUE) {
      set_errno_from_last_error();
      return false;
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const bool set = SetFileTime(handle, nullptr, &now, &now);
    if (!set) set_errno_from_last_error();
    CloseHandle(handle);
    return set;
  }

  int create_new(const std::string& path) override {
    return descriptor_for(CreateFileW(wide_path(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  // A device such as NUL is opened as it is; a disk file is cut to nothing as it opens.
  int open_truncated(const std::string& path) override {
    const int fd =
        descriptor_for(CreateFileW(wide_path(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (fd < 0 || GetFileType(handle_of(fd)) != FILE_TYPE_DISK) return fd;
    if (!SetEndOfFile(handle_of(fd))) {
      set_errno_from_last_error();
      _close(fd);
      return -1;
    }
    return fd;
  }

  long write(int fd, const uint8_t* bytes, std::size_t size) override {
    DWORD written = 0;
    if (!WriteFile(handle_of(fd), bytes, DWORD(std::min(size, kLargestWrite)), &written, nullptr)) {
      set_errno_from_last_error();
      return -1;
    }
    return long(written);
  }

  // Windows has no call that starts the write-back alone; the flush does all of it.
  void start_write_back(int) override {}

  // The new file's permissions are the folder's inherited ones, as a plain create gives; a
  // read-only target never gets this far, as it is not writable.
  bool set_mode(int, uint32_t) override { return true; }

  bool sync(int fd) override {
    if (FlushFileBuffers(handle_of(fd))) return true;
    set_errno_from_last_error();
    return false;
  }

  bool close(int fd) override {
    if (_close(fd) == 0) return true;
    errno = EIO;
    return false;
  }

  // Write-through makes the move itself durable before the call returns.
  bool rename(const std::string& from, const std::string& to) override {
    if (MoveFileExW(wide_path(from).c_str(), wide_path(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    set_errno_from_last_error();
    return false;
  }

  bool remove(const std::string& path) override {
    if (DeleteFileW(wide_path(path).c_str())) return true;
    set_errno_from_last_error();
    return false;
  }

  // The moves were written through already; a folder cannot be flushed on its own here.
  void sync_folder(const std::string&) override {}
};

bool is_drive_prefix(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

unsigned long current_process_id() {
  return GetCurrentProcessId();
}

std::string error_text(int error) {
  return windows_error_text(error);
}

bool is_path_separator(char c) {
  return c == '\\' || c == '/';
}

// "C:\x", "\x" and "\\server\share" count from a root; "C:x" counts from the drive's current
// folder, but joining a folder before it would make no name at all, so it counts as rooted.
bool is_rooted_path(const std::string& path) {
  return is_drive_prefix(path) || (!path.empty() && is_path_separator(path.front()));
}

std::size_t folder_part_length(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos) return separator + 1;
  return is_drive_prefix(path) ? 2 : 0;
}

FileSystem& system_file_system() {
  static WindowsFileSystem file_system;
  return file_system;
}

}  // namespace convzbl
