#pragma once
// Windows reports a failed call by its own error numbers; the file writer and reader speak
// errno. The common failures are mapped to the errno values a POSIX system gives for them,
// so messages read the same on every system; any other keeps its Windows number, marked,
// and is worded by Windows itself.

#include <string>

namespace convzbl {

// The errno value for a Windows error number (from GetLastError).
int errno_from_windows_error(unsigned long error);

// Sets errno from the calling thread's last Windows error.
void set_errno_from_last_error();

// The text of an errno value, as error_text() gives it.
std::string windows_error_text(int error);

// A path as the user typed it, in the system's code page, for the wide-character calls.
std::wstring wide_path(const std::string& path);
// A path from a wide-character call, back in the system's code page.
std::string narrow_path(const std::wstring& path);

}  // namespace convzbl
