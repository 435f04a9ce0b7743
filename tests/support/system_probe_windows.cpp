/*
 * Answers questions about files and memory through Win32 calls that keep no state between them. A
 * failed call is not reported as an error: file_identity and resident_bytes then give 0, and
 * page_is_resident gives true.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "files/system_words_windows.h"
#include "support/system_probe.h"

namespace convzbl::testing {

// A file's index is its identity within its volume.
uint64_t file_identity(const std::string& path) {
  // Access 0 asks for the file's attributes without its contents, and the share flags let others
  // read, write or delete it meanwhile. FILE_FLAG_BACKUP_SEMANTICS lets directories open too.
  const HANDLE file = CreateFileW(wide_path(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION about{};
  const bool known = GetFileInformationByHandle(file, &about);
  CloseHandle(file);
  if (!known) return 0;
  // Widened before the shift, so high 1 and low 2 give 0x100000002.
  return (uint64_t(about.nFileIndexHigh) << 32) | about.nFileIndexLow;
}

std::size_t resident_bytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.WorkingSetSize;
}

bool page_is_resident(const void* address) {
  PSAPI_WORKING_SET_EX_INFORMATION page{};
  page.VirtualAddress = const_cast<void*>(address);
  if (!K32QueryWorkingSetEx(GetCurrentProcess(), &page, sizeof page)) return true;
  return page.VirtualAttributes.Valid != 0;
}

}  // namespace convzbl::testing
