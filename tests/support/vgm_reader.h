#pragma once
// A minimal VGM reader for tests: it knows the header fields, the GD3 tag and the commands the
// project writes (AY8910 0xA0, SCC 0xD2, waits 0x62 and 0x63, end 0x66), and plays the
// command data into chip frames, one frame at every wait, the way a player would see it.

#include <cstdint>
#include <string>
#include <vector>

#include "check/chip_frames.h"

namespace convzbl::testing {

uint32_t vgm_u32(const std::vector<uint8_t>& bytes, size_t at);

struct VgmPlayback {
  std::vector<ChipFrame> frames;
  std::vector<uint32_t> frame_starts;  // file offset of the first command of each frame
  std::vector<uint8_t> waits;          // the wait command that ended each frame
  ChipFrame end_state{};               // the chips when the end command is reached
  std::string error;                   // empty when the data read cleanly to its end command
};

// Plays the command data from `offset` on, starting from the chip state `state`.
VgmPlayback play_vgm_data(const std::vector<uint8_t>& bytes, uint32_t offset,
                          const ChipFrame& state);

// Plays the whole file from its data offset with all registers 0, and sets the loop frame to
// the frame whose commands the loop offset points at (an offset between frames is an error).
struct VgmReadBack {
  ChipFrames frames;
  VgmPlayback playback;
};
VgmReadBack read_vgm(const std::vector<uint8_t>& bytes);

// The eleven strings of the GD3 tag, each as UTF-16 code units.
std::vector<std::u16string> read_gd3_strings(const std::vector<uint8_t>& bytes);

}  // namespace convzbl::testing
