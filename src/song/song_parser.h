#pragma once
// Reads a song file into the song model in one pass from the first byte.
//
// A file that is not a song (magic other than "ZBL", or bit 7 of the flag byte set) is
// rejected: the verdict says so, the status is ok and the model is left untouched. A song
// whose structure does not fit the file or the model (the file ends early, a track passes
// 1024 bytes, a macro entry passes 128 bytes) fails with one line naming the problem and
// the byte offset where it was found; the model is then partly filled and must not be used.
// The parser never reads past the file nor writes past a slot, and allocates nothing.

#include <cstdint>
#include <span>

#include "common/status.h"
#include "song/song_model.h"

namespace convzbl {

enum class SongVerdict { accepted, rejected };

Status parse_song(std::span<const uint8_t> file, SongModel& song, SongVerdict& verdict);

}  // namespace convzbl
