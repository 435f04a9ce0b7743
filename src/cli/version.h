#pragma once
// The version of both programs, given by the build from the project's version.

#ifndef CONVZBL_VERSION
#error "the build defines CONVZBL_VERSION"
#endif

namespace convzbl {

inline constexpr const char kVersion[] = CONVZBL_VERSION;

}  // namespace convzbl
