#pragma once
// Straightforward versions of the part dictionary's searches: every earlier entry is
// compared in order. The fast versions must give exactly the same tables.

#include <cstdint>
#include <vector>

#include "compile/part_dictionary.h"
#include "compile/stream_tables.h"

namespace convzbl::testing {

// part_same by comparing every part with every earlier part.
void reference_merge_identical_parts(StreamTables& stream);

// Tail sharing by comparing every part with every earlier part from the end backwards.
void reference_share_tails(CodeLengthRule code_length, StreamTables& stream);

// list_same of every list by comparing it with every earlier list.
std::vector<int32_t> reference_list_same(const StreamTables& stream);

}  // namespace convzbl::testing
