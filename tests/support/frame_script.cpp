/*
 * Keeps one set of chip registers and copies it into the frame list once per held tick. The
 * setters change only current_, so nothing reaches the output until hold() runs, and registers
 * keep their values from one hold to the next. The envelope shape write is the exception: it is an
 * event, carried by shape_pending_ into a single frame.
 */
#include "support/frame_script.h"

#include <cstring>

namespace convzbl::testing {

Wave square_wave() {
  Wave wave{};
  for (int i = 0; i < 32; ++i) wave[i] = i < 16 ? 96 : -96;
  return wave;
}

FrameScript::FrameScript() {
  current_.scc.enable = 31;
  current_.ay[7] = 0xBF;
}

FrameScript& FrameScript::scc_tone(int channel, uint16_t period, uint8_t volume, const Wave& wave) {
  for (int i = 0; i < 32; ++i) current_.scc.wave[channel][i] = static_cast<uint8_t>(wave[i]);
  current_.scc.period[channel][0] = static_cast<uint8_t>(period);
  // Only 12 bits of the period are kept: 0x1234 is stored as 0x34 and 0x02.
  current_.scc.period[channel][1] = static_cast<uint8_t>(period >> 8 & 0x0F);
  return scc_volume(channel, volume);
}

FrameScript& FrameScript::scc_volume(int channel, uint8_t volume) {
  current_.scc.volume[channel] = volume;
  return *this;
}

FrameScript& FrameScript::ay_tone(int channel, uint16_t period, uint8_t volume) {
  current_.ay[2 * channel] = static_cast<uint8_t>(period);
  current_.ay[2 * channel + 1] = static_cast<uint8_t>(period >> 8 & 0x0F);
  // A mixer bit of 0 means on. From 0xBF, opening the tone of channel 0 gives 0xBE.
  current_.ay[7] &= static_cast<uint8_t>(~(1 << channel));
  return ay_volume(channel, volume);
}

FrameScript& FrameScript::ay_volume(int channel, uint8_t volume) {
  current_.ay[8 + channel] = volume;
  return *this;
}

FrameScript& FrameScript::ay_mix(int channel, bool tone, bool noise) {
  uint8_t& mixer = current_.ay[7];
  // Both bits go off first, so the channel's earlier state does not matter. From 0xBF, channel 1
  // with tone alone gives 0xBD.
  mixer = static_cast<uint8_t>(mixer | (1 << channel) | (8 << channel));
  if (tone) mixer = static_cast<uint8_t>(mixer & ~(1 << channel));
  if (noise) mixer = static_cast<uint8_t>(mixer & ~(8 << channel));
  return *this;
}

FrameScript& FrameScript::ay_noise(uint8_t period) {
  current_.ay[6] = period;
  return *this;
}

FrameScript& FrameScript::ay_envelope(uint16_t period, uint8_t shape) {
  current_.ay[11] = static_cast<uint8_t>(period);
  current_.ay[12] = static_cast<uint8_t>(period >> 8);
  current_.ay[13] = shape;
  shape_pending_ = true;
  return *this;
}

FrameScript& FrameScript::ay_register(int reg, uint8_t value) {
  // Writing register 13 this way sets its value but marks no shape write.
  current_.ay[reg] = value;
  return *this;
}

FrameScript& FrameScript::hold(int ticks) {
  for (int i = 0; i < ticks; ++i) {
    ChipFrame frame = current_;
    frame.ay_shape_written = shape_pending_;
    // Cleared inside the loop, so hold(0) leaves the shape write waiting for a later hold.
    shape_pending_ = false;
    frames_.frames.push_back(frame);
  }
  return *this;
}

FrameScript& FrameScript::loop_here() {
  // This is the index of the next frame to be appended, so the call belongs before the hold that
  // opens the loop.
  frames_.loop_frame = static_cast<uint32_t>(frames_.frames.size());
  return *this;
}

bool same_registers(const ChipFrame& a, const ChipFrame& b) {
  return std::memcmp(&a.scc, &b.scc, sizeof a.scc) == 0 && a.ay == b.ay &&
         a.ay_shape_written == b.ay_shape_written;
}

}  // namespace convzbl::testing
