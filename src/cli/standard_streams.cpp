#include "cli/standard_streams.h"

namespace convzbl {

// POSIX streams never translate line ends.
void write_standard_streams_as_bytes() {}

}  // namespace convzbl
