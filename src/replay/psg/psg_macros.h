#pragma once
// Reading the macro rows of the PSG channels. In every macro a row byte with bit 7 set is a
// jump to (position + byte) AND 0xFF; the row there is read at once, and is not followed
// again when it is a jump itself.

#include <cstdint>

#include "song/song_model.h"

namespace convzbl {

enum PsgMacroType : int {
  kPsgInstrumentMacro = 4,
  kPsgNoteOffsetMacro = 5,
  kPsgPeriodOffsetMacro = 6,
  kPsgVolumeMacro = 7,
  kNoiseMacro = 8,
  kAmMacro = 9,
};

// A position may run past the 128 bytes of an entry (no jump row, or a jump beyond the end);
// reads wrap to the entry's start then, so they never reach the next entry.
inline uint8_t psg_macro_byte(const SongModel& song, int type, uint32_t entry, uint32_t pos) {
  return song.macros[type][entry & 0x0F][pos & (kMacroBytes - 1)];
}

// The next row of a one-byte macro; pos moves behind it.
inline uint8_t read_one_byte_row(const SongModel& song, int type, uint32_t entry, uint32_t& pos) {
  uint8_t v = psg_macro_byte(song, type, entry, pos);
  if (v & 0x80) {
    pos = (pos + v) & 0xFF;
    v = psg_macro_byte(song, type, entry, pos);
  }
  pos += 1;
  return v;
}

// The position of the next row of a three-byte macro, after following a jump; the caller
// reads the row there and moves pos behind it.
inline uint32_t three_byte_row(const SongModel& song, int type, uint32_t entry, uint32_t pos) {
  const uint8_t b0 = psg_macro_byte(song, type, entry, pos);
  return (b0 & 0x80) ? (pos + b0) & 0xFF : pos;
}

// Bit 7 of a macro selector marks an entry that a new note does not restart.
inline uint32_t free_running_mark(const SongModel& song, int type, uint32_t entry) {
  return song.free_running[type][entry & 0x0F] ? 0x80 : 0;
}

}  // namespace convzbl
