#pragma once
// The data sections of a song module that come from the compiled streams: pattern lists,
// parts with their entry labels, and the SCC wave lists.

#include <cstdint>

#include "compile/stream_tables.h"
#include "compile/waves/wave_tables.h"
#include "output/code_tokens.h"
#include "output/output_buffer.h"

namespace convzbl {

// The letter that names a stream in its labels: cl/cp, al/ap, nl/np, ml/mp.
char stream_letter(StreamKind kind);

// Every list that is its own first copy: its label and its codes, part references written as
// cad(...) references, 8 codes to a line.
void write_pattern_lists(const StreamTables& stream, StreamKind kind, OutputBuffer& out);

// Every part that is referenced and not copied into a list. A part that others enter in the
// middle gets an entry label (.jXXXX) in front of the code at that offset; a part that shares
// a tail ends by jumping to the entry label in the part that holds the tail's bytes, any
// other part with a zero byte.
void write_parts(const StreamTables& stream, StreamKind kind, OutputBuffer& out);

// Every wave list that is its own first copy, 16 bytes to a line.
void write_wave_lists(const WaveTables& waves, OutputBuffer& out);

// The bytes each writer above puts into the assembled module.
int64_t pattern_list_bytes(const StreamTables& stream);
int64_t part_bytes(const StreamTables& stream, StreamKind kind);
int64_t wave_list_bytes(const WaveTables& waves);

}  // namespace convzbl
