#pragma once
// Fills a stream's segment and part tables directly, as if each part had been encoded from
// its own segment, and reads parts and lists back as byte vectors.

#include <cstdint>
#include <vector>

#include "compile/stream_tables.h"

namespace convzbl::testing {

using Bytes = std::vector<uint8_t>;

struct PlacedPart {
  int32_t channel;
  int32_t position;
  Bytes bytes;
};

// Part i gets segment i of the given channel and position; the pool holds the bytes.
void store_parts(StreamTables& stream, const std::vector<PlacedPart>& parts);

// All parts in channel 0, each in a position of its own.
void store_parts(StreamTables& stream, const std::vector<Bytes>& parts);

Bytes part_bytes(const StreamTables& stream, int32_t part);
Bytes list_bytes(const StreamTables& stream, int32_t list);

}  // namespace convzbl::testing
