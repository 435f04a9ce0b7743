// Windows errors in the words a POSIX system uses for them, so a reason reads the same on
// both systems; the rest in Windows' own words, as one line.

#include "files/system_words_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>

#include "files/file_system.h"

namespace convzbl {
namespace {

TEST(SystemWords, CommonWindowsErrorsReadAsOnPosixSystems) {
  const std::pair<unsigned long, const char*> cases[] = {
      {ERROR_FILE_NOT_FOUND, "No such file or directory"},
      {ERROR_PATH_NOT_FOUND, "No such file or directory"},
      {ERROR_ACCESS_DENIED, "Permission denied"},
      {ERROR_FILE_EXISTS, "File exists"},
      {ERROR_DISK_FULL, "No space left on device"},
      {ERROR_HANDLE_DISK_FULL, "No space left on device"},
      {ERROR_WRITE_PROTECT, "Read-only file system"},
      {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
      {ERROR_NOT_SAME_DEVICE, "Invalid cross-device link"},
  };
  for (const auto& [windows_error, words] : cases) {
    EXPECT_EQ(error_text(errno_from_windows_error(windows_error)), words) << windows_error;
  }
  // The errno values the writer itself gives, in the same words.
  EXPECT_EQ(error_text(EIO), "Input/output error");
  EXPECT_EQ(error_text(ELOOP), "Too many levels of symbolic links");
  EXPECT_EQ(error_text(EEXIST), "File exists");
}

TEST(SystemWords, OtherErrorsKeepWindowsWordsOnOneLine) {
  const int error = errno_from_windows_error(ERROR_SHARING_VIOLATION);
  EXPECT_NE(error, EIO);
  const std::string words = error_text(error);
  EXPECT_FALSE(words.empty());
  EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
  EXPECT_NE(words.back(), '.') << words;
  EXPECT_NE(words, error_text(errno_from_windows_error(ERROR_LOCK_VIOLATION)));
}

TEST(SystemWords, PathsKeepTheSystemsCodePage) {
  // A name in the system's code page makes the same name back, as the wide calls see it.
  const std::string name = "Song \\ tune.sng";
  EXPECT_EQ(narrow_path(wide_path(name)), name);
  EXPECT_EQ(wide_path(name), L"Song \\ tune.sng");
  EXPECT_TRUE(wide_path("").empty());
}

}  // namespace
}  // namespace convzbl
