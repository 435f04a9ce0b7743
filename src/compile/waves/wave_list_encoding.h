#pragma once
// The byte code of one wave list: per tick of a position, which waveform number a channel
// switches to (-1 for none), written as steps, absolute sets, waits and repeats.

#include <cstdint>

namespace convzbl {

// A wave list's entry for one tick: the waveform set then (0..511) or -1 for no change.
// Sixteen bits hold it; the lists of every position are filled in full.
using WaveSeqEntry = int16_t;

// Encodes values[0 .. ticks - 1] into out, which holds at least 2 * ticks bytes and at
// least one; returns the number of bytes written. Values are waveform numbers 0..511 or -1.
int encode_wave_list(const WaveSeqEntry* values, int ticks, uint8_t* out);

}  // namespace convzbl
