#pragma once
// Reading an output buffer back as text in tests.

#include <string>

#include "output/output_buffer.h"

namespace convzbl::testing {

inline std::string buffer_text(const OutputBuffer& out) {
  return std::string(reinterpret_cast<const char*>(out.data()), out.output_length());
}

}  // namespace convzbl::testing
