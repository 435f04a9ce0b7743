#pragma once
// The time base shared by the listening outputs: one decoded frame is one tick of the replay,
// played at 50 or 60 ticks a second against a 44,100 Hz sample clock, and the chip clocks of
// the machine that both the VGM header and the preview synthesis use.

#include <cstdint>

namespace convzbl {

constexpr uint32_t kListeningSampleRate = 44100;
constexpr uint32_t kAyClock = 1789773;   // AY tone period p sounds at kAyClock / (16 p) Hz
constexpr uint32_t kSccClock = 3579545;  // SCC period p sounds at kSccClock / (32 (p + 1)) Hz

// Frame rate in ticks a second: 60 (the default) or 50; nothing else is accepted upstream.
enum class FrameRate : uint8_t { hz50 = 50, hz60 = 60 };

// 882 samples a tick at 50 Hz, 735 at 60 Hz: both divide 44,100 exactly.
constexpr uint32_t samples_per_frame(FrameRate rate) {
  return kListeningSampleRate / static_cast<uint32_t>(rate);
}

constexpr uint32_t frames_per_second(FrameRate rate) {
  return static_cast<uint32_t>(rate);
}

}  // namespace convzbl
