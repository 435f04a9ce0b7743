#pragma once
// The programs' messages are bytes, the same on every system: a line ends in "\n" alone.

namespace convzbl {

// Makes standard output and standard error write bytes as they are, where the system would
// otherwise turn each line end into "\r\n". Called first thing in main.
void write_standard_streams_as_bytes();

}  // namespace convzbl
