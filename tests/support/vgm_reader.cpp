/*
 * Replays VGM commands against a running chip state and takes a snapshot of it at each wait.
 * play_vgm_data does the stepping, with apply_scc_write checking and storing the SCC writes;
 * read_vgm finds the data through the header and maps the loop offset to a frame index. Errors are
 * kept as text in the playback, and the first one ends the replay.
 */
#include "support/vgm_reader.h"

namespace convzbl::testing {

uint32_t vgm_u32(const std::vector<uint8_t>& bytes, size_t at) {
  // A field that doesn't fit in the file reads as 0, so callers need no length check of their own.
  if (at + 4 > bytes.size()) return 0;
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

namespace {

std::string apply_scc_write(uint8_t port, uint8_t reg, uint8_t value, ChipFrame& state) {
  switch (port) {
    case 1:
      if (reg >= 10) return "SCC frequency register out of range";
      // Registers come in pairs, one pair per channel: register 5 is byte 1 of channel 2.
      state.scc.period[reg / 2][reg % 2] = value;
      return "";
    case 2:
      if (reg >= 5) return "SCC volume register out of range";
      state.scc.volume[reg] = value;
      return "";
    case 3:
      if (reg != 0) return "SCC enable register out of range";
      state.scc.enable = value;
      return "";
    case 4:
      if (reg >= 160) return "SCC+ waveform register out of range";
      state.scc.wave[reg / 32][reg % 32] = value;
      return "";
    default:
      return "unknown SCC port";
  }
}

}  // namespace

// Registers keep their values from frame to frame, so each snapshot is the full state and not just
// what changed. Writes after the last wait appear only in end_state.
VgmPlayback play_vgm_data(const std::vector<uint8_t>& bytes, uint32_t offset,
                          const ChipFrame& state) {
  VgmPlayback playback;
  ChipFrame chips = state;
  // The flag belongs to one frame. It is kept apart from the register value because writing
  // register 13 restarts the AY envelope even when the value is unchanged.
  chips.ay_shape_written = false;
  uint32_t at = offset;
  uint32_t frame_start = offset;
  while (playback.error.empty()) {
    if (at >= bytes.size()) {
      playback.error = "data runs past the end of the file";
      break;
    }
    const uint8_t command = bytes[at];
    if (command == 0x66) break;
    if (command == 0x62 || command == 0x63) {
      playback.frames.push_back(chips);
      playback.frame_starts.push_back(frame_start);
      playback.waits.push_back(command);
      chips.ay_shape_written = false;
      // The next frame begins right after the wait byte, so a frame's start is the offset of its
      // first command, or of its own wait if it has none.
      frame_start = ++at;
    } else if (command == 0xA0 && at + 3 <= bytes.size()) {
      const uint8_t reg = bytes[at + 1];
      if (reg >= 14) playback.error = "AY register out of range";
      if (reg < 14) chips.ay[reg] = bytes[at + 2];
      if (reg == 13) chips.ay_shape_written = true;
      at += 3;
    } else if (command == 0xD2 && at + 4 <= bytes.size()) {
      playback.error = apply_scc_write(bytes[at + 1], bytes[at + 2], bytes[at + 3], chips);
      at += 4;
    } else {
      // A known command cut off by the end of the file also lands here, since its length check
      // failed.
      playback.error = "unknown command at " + std::to_string(at);
    }
  }
  chips.ay_shape_written = false;
  playback.end_state = chips;
  return playback;
}

VgmReadBack read_vgm(const std::vector<uint8_t>& bytes) {
  VgmReadBack back;
  back.playback = play_vgm_data(bytes, 0x34 + vgm_u32(bytes, 0x34), ChipFrame{});
  back.frames.frames = back.playback.frames;
  // VGM offsets count from the field that holds them: a stored 0x100 at 0x1C means file offset
  // 0x11C. Zero means no loop.
  const uint32_t loop_offset = vgm_u32(bytes, 0x1C);
  if (loop_offset != 0) {
    const auto& starts = back.playback.frame_starts;
    for (size_t i = 0; i < starts.size(); ++i) {
      if (starts[i] == 0x1C + loop_offset) back.frames.loop_frame = static_cast<uint32_t>(i);
    }
    // A start is recorded only once its frame's wait is reached, so an offset pointing at the end
    // command matches nothing. An earlier playback error is kept.
    if (!back.frames.loop_frame && back.playback.error.empty()) {
      back.playback.error = "the loop offset is not the start of a frame";
    }
  }
  return back;
}

std::vector<std::u16string> read_gd3_strings(const std::vector<uint8_t>& bytes) {
  std::vector<std::u16string> strings;
  const uint32_t at = 0x14 + vgm_u32(bytes, 0x14);
  // The tag has an identifier and a version of 4 bytes each before its length, hence +8; the text
  // starts at +12.
  const uint32_t length = vgm_u32(bytes, at + 8);
  std::u16string current;
  for (uint32_t i = at + 12; i + 1 < at + 12 + length && i + 1 < bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (unit == 0) {
      // Each terminator closes one string, so two in a row give an empty string and later strings
      // keep their index. Text without a terminator is not returned.
      strings.push_back(current);
      current.clear();
    } else {
      current.push_back(unit);
    }
  }
  return strings;
}

}  // namespace convzbl::testing
