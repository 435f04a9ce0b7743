#pragma once
// Reads a sample kit file into the sample kit.
//
// A file without the magic "ZBL" is not a kit: kit.valid stays false, nothing else changes
// and the status is ok (the song is converted without samples). A kit whose header or
// declared data does not fit the file, or whose sample starts lie beyond its data, fails with
// one line naming the problem and the byte offset where it was found.

#include <cstdint>
#include <span>

#include "common/status.h"
#include "song/sample_kit.h"

namespace convzbl {

Status parse_kit(std::span<const uint8_t> file, SampleKit& kit);

}  // namespace convzbl
