#pragma once
// The one place the version is spelled; both programs' banners and --version print it.

#include <string>

namespace convzbl {

#ifdef CONVZBL_VERSION
inline constexpr const char* kVersion = CONVZBL_VERSION;
#else
inline constexpr const char* kVersion = "0.55";
#endif

// The first line of every run of convzbl, and all that --version prints.
inline std::string converter_banner() {
  return std::string("Zembrel SCC+ song converter - v") + kVersion;
}

// What zblcheck --version prints.
inline std::string checker_version_line() {
  return std::string("zblcheck - Zembrel module checker - v") + kVersion;
}

}  // namespace convzbl
