/*
 * Translates between Windows conventions and those of the portable code: last-error codes become
 * errno values, errno values become text, and paths pass between the ANSI code page and UTF-16. A
 * code with no errno counterpart is carried inside errno under a mark bit, which
 * windows_error_text recognises and strips to ask the system for its words.
 * set_errno_from_last_error has to run straight after the failed call, before another API call
 * replaces the last error.
 */
#include "files/system_words_windows.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace convzbl {

namespace {

// Windows errors without an errno counterpart travel in errno with this bit set, far above
// any errno value.
constexpr int kWindowsErrorMark = 0x40000000;

struct ErrorWords {
  int error;
  const char* words;
};

// The C library here words some errors differently from a POSIX system, and lacks others:
// these are the words a POSIX system uses.
constexpr ErrorWords kErrorWords[] = {
    {ENOENT, "No such file or directory"},
    {EACCES, "Permission denied"},
    {EEXIST, "File exists"},
    {ENOSPC, "No space left on device"},
    {EROFS, "Read-only file system"},
    {ENAMETOOLONG, "File name too long"},
    {EIO, "Input/output error"},
    {EISDIR, "Is a directory"},
    {ENOTDIR, "Not a directory"},
    {EINVAL, "Invalid argument"},
    {EBUSY, "Device or resource busy"},
    {ELOOP, "Too many levels of symbolic links"},
    {EBADF, "Bad file descriptor"},
    {ENOMEM, "Cannot allocate memory"},
    {EMFILE, "Too many open files"},
    {EXDEV, "Invalid cross-device link"},
    {EPIPE, "Broken pipe"},
    {ENOTEMPTY, "Directory not empty"},
    {EFBIG, "File too large"},
    {EAGAIN, "Resource temporarily unavailable"},
};

struct ErrorMapping {
  DWORD windows;
  int error;
};

// Several codes share one errno value, so the original Windows code cannot be recovered from a
// mapped error. Codes left out keep their number and get the system's own wording.
constexpr ErrorMapping kErrorMappings[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_INVALID_ACCESS, EACCES},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_INVALID_NAME, EINVAL},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
    {ERROR_CRC, EIO},
    {ERROR_READ_FAULT, EIO},
    {ERROR_WRITE_FAULT, EIO},
    {ERROR_GEN_FAILURE, EIO},
    {ERROR_FILE_TOO_LARGE, EFBIG},
};

std::string windows_words(DWORD error) {
  char* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores a pointer to its own buffer, so it is
  // given the address of text, cast to the expected type. IGNORE_INSERTS is needed because no
  // arguments are supplied for placeholders in the message.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string words = length != 0 ? std::string(text, length) : std::string();
  // The words are copied by now. After a failed lookup text is still null, which LocalFree
  // accepts.
  LocalFree(text);
  // The system's sentences end in a full stop and a line break; a reason is one line.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                            words.back() == '.')) {
    words.pop_back();
  }
  // Reached when the system has no text for the code, so the reason is never blank.
  if (words.empty()) words = "Windows error " + std::to_string(error);
  return words;
}

}  // namespace

int errno_from_windows_error(unsigned long error) {
  for (const ErrorMapping& mapping : kErrorMappings) {
    if (mapping.windows == error) return mapping.error;
  }
  // Zero becomes EIO, since an errno of 0 would read as no error. Other unmapped codes keep their
  // low 16 bits, which cannot touch the mark: 1231 (0x4CF) becomes 0x400004CF, and
  // windows_error_text turns it back into 1231.
  return error == 0 ? EIO : kWindowsErrorMark | static_cast<int>(error & 0xFFFF);
}

void set_errno_from_last_error() {
  errno = errno_from_windows_error(GetLastError());
}

std::string windows_error_text(int error) {
  // Marked values are handled first, as neither the table nor strerror knows them.
  if ((error & kWindowsErrorMark) != 0) return windows_words(DWORD(error & ~kWindowsErrorMark));
  for (const ErrorWords& words : kErrorWords) {
    if (words.error == error) return words.words;
  }
  return std::strerror(error);
}

std::wstring wide_path(const std::string& path) {
  // The conversion call treats a length of zero as an error, so an empty path is answered here.
  if (path.empty()) return std::wstring();
  // The first call only measures. As the length is passed explicitly, no terminator is counted:
  // "a.sng" gives 5, and the string is sized to exactly that.
  const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), int(path.size()), nullptr, 0);
  std::wstring wide(std::size_t(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), int(path.size()), wide.data(), length);
  return wide;
}

std::string narrow_path(const std::wstring& path) {
  if (path.empty()) return std::string();
  // Measured rather than assumed, because one wide character can take more than one byte in a
  // multibyte code page.
  const int length =
      WideCharToMultiByte(CP_ACP, 0, path.data(), int(path.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(std::size_t(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.data(), int(path.size()), narrow.data(), length, nullptr,
                      nullptr);
  return narrow;
}

}  // namespace convzbl
