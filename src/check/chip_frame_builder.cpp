// Register images from decoded ticks, for the listening outputs.

#include "check/module_decoder.h"

namespace convzbl {

namespace {

// Fills voice k of the register image. A negative wave leaves the waveform bytes as they are, so a
// caller that reuses one image keeps the voice's last waveform. The period is cut to 12 bits and
// the volume to 4.
void set_scc_voice(SccRegisters& scc, int k, uint16_t period, uint8_t volume, int32_t wave,
                   const WavePool& waves) {
  if (wave >= 0) {
    const WaveBytes& bytes = waves.at(wave);
    for (int i = 0; i < 32; ++i) scc.wave[k][i] = bytes[std::size_t(i)];
  }
  scc.period[k][0] = uint8_t(period & 0xFF);
  scc.period[k][1] = uint8_t((period >> 8) & 15);
  scc.volume[k] = uint8_t(volume & 15);
}

// Register 7 holds a bit per channel for "tone off" (bits 0-2) and "noise off" (bits 3-5).
constexpr uint8_t kMixerAllOff = 0x80 | 0x3F;

}  // namespace

ChipFrames song_chip_frames(const SongStreams& song) {
  ChipFrames frames;
  frames.frames.reserve(song.ticks.size());
  // One image serves the whole song and is copied out per tick, which carries waveforms over to
  // ticks that name none.
  ChipFrame frame;
  frame.scc.enable = 0x1F;
  for (const TickValues& tick : song.ticks) {
    for (int k = 0; k < kSccChannels; ++k) {
      const SccVoice& v = tick.scc[k];
      set_scc_voice(frame.scc, k, v.period, v.volume, v.wave, song.waves);
    }
    uint8_t mixer = kMixerAllOff;
    for (int k = 0; k < kToneChannels; ++k) {
      const ToneVoice& v = tick.tone[k];
      frame.ay[2 * k] = uint8_t(v.period & 0xFF);
      frame.ay[2 * k + 1] = uint8_t((v.period >> 8) & 15);
      // Five bits, not four: bit 4 makes the AY take the volume from its envelope.
      frame.ay[8 + k] = uint8_t(v.volume & 31);
      // The register bits are active low, so a sounding source clears its bit. With k = 1 and both
      // mixer bits set, 0xBF loses 0x02 and 0x10 and becomes 0xAD.
      if (v.mixer & 1) mixer &= uint8_t(~(1 << k));
      if (v.mixer & 2) mixer &= uint8_t(~(8 << k));
    }
    frame.ay[6] = uint8_t(tick.noise_period & 31);
    frame.ay[7] = mixer;
    frame.ay[11] = uint8_t(tick.envelope_period & 0xFF);
    frame.ay[12] = uint8_t(tick.envelope_period >> 8);
    frame.ay[13] = uint8_t(tick.shape & 15);
    frame.ay_shape_written = tick.shape_written;
    frames.frames.push_back(frame);
  }
  // Each tick gave one frame, so a tick index is also a frame index. A loop position past the list
  // leaves loop_frame empty: the song ends.
  if (song.loop_position < song.position_ticks.size()) {
    frames.loop_frame = song.position_ticks[song.loop_position];
  }
  return frames;
}

// Plays the effect on one voice only: SCC voice 4, or the third AY channel (registers 4, 5 and
// 10). The other voices stay silent, and loop_frame is never set.
ChipFrames effect_chip_frames(const Effect& effect, const WavePool& waves, bool scc) {
  ChipFrames frames;
  ChipFrame frame;
  frame.scc.enable = 0x1F;
  frame.ay[7] = kMixerAllOff;
  for (const EffectTick& tick : effect.ticks) {
    if (scc) {
      set_scc_voice(frame.scc, 4, tick.period, tick.volume, tick.wave, waves);
    } else {
      frame.ay[4] = uint8_t(tick.period & 0xFF);
      frame.ay[5] = uint8_t((tick.period >> 8) & 15);
      frame.ay[6] = uint8_t(tick.noise_period & 31);
      // Tone and noise together clear 4 and 32, giving 0x9B.
      frame.ay[7] = uint8_t(kMixerAllOff & ~((tick.tone_on ? 4 : 0) | (tick.noise_on ? 32 : 0)));
      frame.ay[10] = uint8_t(tick.volume & 31);
      frame.ay[11] = uint8_t(tick.envelope_period & 0xFF);
      frame.ay[12] = uint8_t(tick.envelope_period >> 8);
      frame.ay[13] = uint8_t(tick.shape & 15);
      frame.ay_shape_written = tick.shape_written;
    }
    frames.frames.push_back(frame);
  }
  return frames;
}

}  // namespace convzbl
