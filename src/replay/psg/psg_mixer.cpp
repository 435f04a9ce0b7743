#include "replay/psg/psg_mixer.h"

namespace convzbl {

void psg_mixer_step(PsgState& psg, int bank) {
  uint8_t* regs = psg.registers.bank[bank];
  const PsgChannel* channels = &psg.channel[bank * kToneChannels];

  // The register's bits switch tone (0-2) and noise (3-5) off; bit 7 is always set.
  uint8_t mixer = 0x80;
  for (int i = 0; i < kToneChannels; ++i) {
    if ((channels[i].mixer_mode & 1) == 0) mixer |= uint8_t(1 << i);
    if ((channels[i].mixer_mode & 2) == 0) mixer |= uint8_t(8 << i);
  }
  regs[7] = mixer;

  // The last channel with a command wins, and a command 0xFF then writes no shape at all.
  uint32_t s = 0xFF;
  for (int i = 0; i < kToneChannels; ++i) {
    if (channels[i].shape_cmd != 0) s = (channels[i].shape_cmd - 1) & 0xFF;
  }
  if (s != 0xFF) {
    // Bit 7 forces the shape out even when it repeats the last one.
    if ((s & 0x80) || s != psg.last_shape[bank]) psg.aux[bank].shape_written = 1;
    regs[13] = uint8_t(s & 0x0F);
    psg.last_shape[bank] = uint8_t(s & 0x0F);
  }

  if (psg.envelope_set[bank] == 0) {
    regs[11] = uint8_t(psg.am[bank].value & 0xFF);
    regs[12] = uint8_t((psg.am[bank].value >> 8) & 0xFF);
  }
}

}  // namespace convzbl
