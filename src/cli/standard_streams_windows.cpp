#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "cli/standard_streams.h"

namespace convzbl {

// Binary mode stops the C runtime from putting "\r" before each "\n".
void write_standard_streams_as_bytes() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace convzbl
