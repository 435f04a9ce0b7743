/*
 * Asks the operating system about files and memory: a file's inode number, the process's resident
 * size and whether one page is in memory.
 */
#include "support/system_probe.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace convzbl::testing {

uint64_t file_identity(const std::string& path) {
  struct stat info {};
  // 0 stands for a file that cannot be examined.
  if (::stat(path.c_str(), &info) != 0) return 0;
  return static_cast<uint64_t>(info.st_ino);
}

std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  // statm counts in pages, hence the multiplication.
  return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

bool page_is_resident(const void* address) {
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  // mincore needs a page-aligned address; clearing the low bits turns 0x12345 into 0x12000 with
  // 4096-byte pages.
  const auto start = reinterpret_cast<std::uintptr_t>(address) & ~(page - 1);
  unsigned char state = 0;
  if (::mincore(reinterpret_cast<void*>(start), page, &state) != 0) return true;
  return (state & 1) != 0;
}

}  // namespace convzbl::testing
