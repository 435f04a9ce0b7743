#pragma once
// What a test asks of the system itself, beyond the standard library.

#include <cstddef>
#include <cstdint>
#include <string>

namespace convzbl::testing {

// A number that stays the same while the same file stays under this name, and changes when
// another file replaces it; 0 when there is no such file.
uint64_t file_identity(const std::string& path);

// The bytes of this process's memory that are in use now, not merely reserved.
std::size_t resident_bytes();

// Whether the page holding this address has been given memory yet, which writing to it
// would do.
bool page_is_resident(const void* address);

}  // namespace convzbl::testing
