/*
 * Encodes decoded chip frames as a VGM file in memory. Room for the header is reserved first; each
 * frame then adds the register writes that differ from the state before it and one wait command,
 * and the end mark and the title tag follow. The header is filled in last, because its offsets and
 * sample counts depend on what was appended.
 */
#include "export/vgm_writer.h"

#include <cstddef>

#include "export/little_endian.h"

namespace convzbl {

namespace {

constexpr uint32_t kHeaderSize = 0x100;
constexpr uint32_t kVersion = 0x00000171;
constexpr uint32_t kSccPlusMark = 0x80000000;  // the SCC+ variant: five separate waveforms
constexpr uint8_t kAyWrite = 0xA0;
constexpr uint8_t kSccWrite = 0xD2;
constexpr uint8_t kEndOfData = 0x66;
constexpr uint8_t kAyShapeRegister = 13;

// VGM ports of the SCC command.
constexpr uint8_t kSccFrequencyPort = 1;
constexpr uint8_t kSccVolumePort = 2;
constexpr uint8_t kSccEnablePort = 3;
constexpr uint8_t kSccPlusWavePort = 4;

// The vector has to grow first, because put_u32_le writes into bytes that already exist.
void append_u32(std::vector<uint8_t>& bytes, uint32_t value) {
  bytes.resize(bytes.size() + 4);
  put_u32_le(bytes, bytes.size() - 4, value);
}

// Which earlier register values a frame's writes must move away from: the frame before it,
// and at the loop frame also the last frame. None at all on the first frame.
struct FrameBefore {
  const ChipFrame* previous = nullptr;
  const ChipFrame* loop_end = nullptr;

  // The loop frame is reached in two ways, from the frame before it and by the jump back from the
  // last frame. If a volume is 5 in the loop frame and in the one before but 9 in the last, it
  // must still be written, or the second pass would go on at 9.
  template <typename Read>
  bool needs_write(const ChipFrame& now, Read read) const {
    if (previous == nullptr) return true;
    if (read(now) != read(*previous)) return true;
    return loop_end != nullptr && read(now) != read(*loop_end);
  }
};

void append_scc(std::vector<uint8_t>& bytes, uint8_t port, uint8_t reg, uint8_t value) {
  bytes.insert(bytes.end(), {kSccWrite, port, reg, value});
}

void append_frame_writes(const ChipFrame& now, const FrameBefore& before,
                         std::vector<uint8_t>& bytes) {
  for (int channel = 0; channel < kSccChannels; ++channel) {
    for (int index = 0; index < 32; ++index) {
      if (before.needs_write(now, [&](const ChipFrame& f) { return f.scc.wave[channel][index]; })) {
        // The waves lie one after another in the port's register numbers: byte 3 of channel 2 is
        // register 2*32+3 = 67.
        append_scc(bytes, kSccPlusWavePort, static_cast<uint8_t>(32 * channel + index),
                   now.scc.wave[channel][index]);
      }
    }
  }
  for (int channel = 0; channel < kSccChannels; ++channel) {
    for (int half = 0; half < 2; ++half) {
      if (before.needs_write(now,
                             [&](const ChipFrame& f) { return f.scc.period[channel][half]; })) {
        append_scc(bytes, kSccFrequencyPort, static_cast<uint8_t>(2 * channel + half),
                   now.scc.period[channel][half]);
      }
    }
  }
  for (int channel = 0; channel < kSccChannels; ++channel) {
    if (before.needs_write(now, [&](const ChipFrame& f) { return f.scc.volume[channel]; })) {
      append_scc(bytes, kSccVolumePort, static_cast<uint8_t>(channel), now.scc.volume[channel]);
    }
  }
  if (before.needs_write(now, [](const ChipFrame& f) { return f.scc.enable; })) {
    append_scc(bytes, kSccEnablePort, 0, now.scc.enable);
  }
  // Stops short of the shape register, which comparing values cannot handle: writing it restarts
  // the envelope even when the value is unchanged, so the frame's own flag decides below.
  for (uint8_t reg = 0; reg < kAyShapeRegister; ++reg) {
    if (before.needs_write(now, [&](const ChipFrame& f) { return f.ay[reg]; })) {
      bytes.insert(bytes.end(), {kAyWrite, reg, now.ay[reg]});
    }
  }
  if (now.ay_shape_written) {
    bytes.insert(bytes.end(), {kAyWrite, kAyShapeRegister, now.ay[kAyShapeRegister]});
  }
}

// Control bytes would make the tag unreadable; the title is 8-bit text, taken as Latin-1.
std::u16string track_name(const std::string& title) {
  std::u16string name;
  for (char c : title) {
    // Through uint8_t first, because a signed char would widen with its sign: E9h would become
    // FFE9h instead of 00E9h.
    const auto byte = static_cast<uint8_t>(c);
    name.push_back(byte < 0x20 ? u' ' : static_cast<char16_t>(byte));
  }
  while (!name.empty() && name.back() == u' ') name.pop_back();
  return name;
}

void append_gd3(const std::string& title, std::vector<uint8_t>& bytes) {
  // Readers tell these strings apart by position, so the empty ones must stay, each adding its two
  // zero bytes. The title "A" makes 11 characters and 11 terminators, 44 bytes of text.
  const std::u16string strings[11] = {track_name(title), u"", u"", u"", u"MSX", u"", u"", u"", u"",
                                      u"convzbl",        u""};
  std::vector<uint8_t> text;
  for (const std::u16string& s : strings) {
    for (char16_t unit : s) {
      text.push_back(static_cast<uint8_t>(unit));
      text.push_back(static_cast<uint8_t>(unit >> 8));
    }
    text.insert(text.end(), {0, 0});
  }
  bytes.insert(bytes.end(), {'G', 'd', '3', ' '});
  append_u32(bytes, 0x00000100);
  append_u32(bytes, static_cast<uint32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// Expects the reserved header at the front and the rest of the file already appended, since the
// end offset is taken from the size of the vector.
void write_header(std::vector<uint8_t>& bytes, FrameRate rate, uint32_t total_samples,
                  uint32_t loop_at, uint32_t loop_samples, uint32_t gd3_at) {
  bytes[0] = 'V';
  bytes[1] = 'g';
  bytes[2] = 'm';
  bytes[3] = ' ';
  // Offsets count from the position of the field that holds them.
  put_u32_le(bytes, 0x04, static_cast<uint32_t>(bytes.size()) - 0x04);
  put_u32_le(bytes, 0x08, kVersion);
  put_u32_le(bytes, 0x14, gd3_at - 0x14);
  put_u32_le(bytes, 0x18, total_samples);
  // Zero in this field means no loop. A real loop position is at least 100h, after the header, so
  // 0 is free to stand for none.
  put_u32_le(bytes, 0x1C, loop_at == 0 ? 0 : loop_at - 0x1C);
  put_u32_le(bytes, 0x20, loop_samples);
  put_u32_le(bytes, 0x24, frames_per_second(rate));
  // The commands start right after the header: 100h - 34h = CCh.
  put_u32_le(bytes, 0x34, kHeaderSize - 0x34);
  put_u32_le(bytes, 0x74, kAyClock);
  bytes[0x78] = 0x00;  // AY8910
  bytes[0x79] = 0x01;  // legacy output
  put_u32_le(bytes, 0x9C, kAyClock | kSccPlusMark);
}

}  // namespace

std::vector<uint8_t> write_vgm(const ChipFrames& frames, FrameRate rate, const std::string& title) {
  std::vector<uint8_t> bytes(kHeaderSize, 0);
  // Each command waits exactly one frame, 735 samples for 62h and 882 for 63h, the same lengths
  // samples_per_frame gives for the header's totals.
  const uint8_t wait = rate == FrameRate::hz60 ? 0x62 : 0x63;
  const ChipFrame* loop_end = frames.frames.empty() ? nullptr : &frames.frames.back();
  // A loop frame at or past the end counts as no loop, which also keeps the subtraction for the
  // loop length from wrapping.
  const bool loops = frames.loop_frame.has_value() && *frames.loop_frame < frames.frames.size();

  uint32_t loop_at = 0;
  for (size_t i = 0; i < frames.frames.size(); ++i) {
    FrameBefore before;
    if (i > 0) before.previous = &frames.frames[i - 1];
    if (loops && i == *frames.loop_frame) {
      // Taken before the frame's writes are appended, so that the jump back runs them again.
      loop_at = static_cast<uint32_t>(bytes.size());
      before.loop_end = loop_end;
    }
    append_frame_writes(frames.frames[i], before, bytes);
    bytes.push_back(wait);
  }
  bytes.push_back(kEndOfData);

  const uint32_t gd3_at = static_cast<uint32_t>(bytes.size());
  append_gd3(title, bytes);

  const uint32_t per_frame = samples_per_frame(rate);
  const auto frame_count = static_cast<uint32_t>(frames.frames.size());
  // 600 frames looping to frame 120 at 60 Hz repeat 480 frames, 480*735 = 352800 samples.
  const uint32_t loop_samples = loops ? (frame_count - *frames.loop_frame) * per_frame : 0;
  write_header(bytes, rate, frame_count * per_frame, loop_at, loop_samples, gd3_at);
  return bytes;
}

}  // namespace convzbl
