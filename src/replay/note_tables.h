#pragma once
// Tables shared by the PSG and SCC channels: tone periods, envelope periods and the volume
// scaling of a macro level by a channel volume.

#include <array>
#include <cstdint>

namespace convzbl {

constexpr int kNoteIndices = 109;  // note indices 0..108

// AY tone period of a note index; minus 1 it is the SCC period register value.
const std::array<uint32_t, kNoteIndices>& period_table();
// AY envelope period of a note index.
const std::array<uint32_t, kNoteIndices>& envelope_period_table();
// level x volume / 15, rounded to the nearest integer; both 0..15.
uint8_t scaled_volume(int level, int volume);

}  // namespace convzbl
