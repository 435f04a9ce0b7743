#pragma once
// The version of both programs, given by the build from the project's version, and the
// lines that show it.

#include <string>

#ifndef CONVZBL_VERSION
#error "the build defines CONVZBL_VERSION"
#endif

namespace convzbl {

inline constexpr const char kVersion[] = CONVZBL_VERSION;

// The first line of every run of convzbl, and all that its --version prints.
inline std::string converter_banner() {
  return std::string("Zembrel SCC+ song converter - v") + kVersion;
}

// What zblcheck --version prints.
inline std::string checker_version_line() {
  return std::string("zblcheck - Zembrel module checker - v") + kVersion;
}

}  // namespace convzbl
