// Reading the inputs through the Windows calls, with the same failures in the same words as
// elsewhere. Folders are opened too (they open for reading on POSIX systems), so that one is
// reported as a folder rather than as a file that refused to open.

#include <windows.h>

#include <algorithm>

#include "files/file_reader.h"
#include "files/system_words_windows.h"

namespace convzbl {

namespace {

// What the system said of the call that just failed.
std::string last_reason() {
  return windows_error_text(errno_from_windows_error(GetLastError()));
}

// Reads the open file whole into bytes; returns why it cannot be, or "" when it was.
std::string read_whole(const std::string& name, HANDLE file, std::vector<uint8_t>& bytes) {
  const std::string cannot = "cannot read " + name + ": ";
  BY_HANDLE_FILE_INFORMATION about;
  if (GetFileType(file) != FILE_TYPE_DISK) return cannot + "it is not a regular file";
  if (!GetFileInformationByHandle(file, &about)) return cannot + last_reason();
  if ((about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return name + " is a directory";
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return cannot + last_reason();
  if (size.QuadPart == 0) return cannot + "it is empty";
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  for (std::size_t at = 0; at < bytes.size();) {
    DWORD got = 0;
    const DWORD want = DWORD(std::min<std::size_t>(bytes.size() - at, std::size_t(1) << 30));
    if (!ReadFile(file, bytes.data() + at, want, &got, nullptr)) return cannot + last_reason();
    if (got == 0) return cannot + "it ended before its size";
    at += got;
  }
  return "";
}

}  // namespace

Status load_file(const std::string& name, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const HANDLE file = CreateFileW(wide_path(name).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return Status::fail("Error opening file:" + name, "cannot open " + name + ": " + last_reason());
  }
  const std::string reason = read_whole(name, file, bytes);
  CloseHandle(file);
  if (reason.empty()) return Status::ok();
  bytes.clear();
  return Status::fail("Filesize error", reason);
}

}  // namespace convzbl
