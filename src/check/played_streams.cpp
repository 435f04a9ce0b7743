/*
 * Turns the register snapshots of a conversion into the SongStreams and EffectStreams form that a
 * decoded module has too, so that the two can be compared value by value. played_song walks all
 * ticks of the song, then adds the position starts and the loop position; played_effects walks
 * only the ticks of the selected segments. Waveforms go into the pool of the result and a tick
 * keeps just the index, so an index means something only together with its own pool.
 */
#include "check/played_streams.h"

#include "compile/position_split.h"
#include "compile/waves/wave_collection.h"
#include "output/song_module.h"
#include "sfx/effect_selection.h"

namespace convzbl {

namespace {

// Joins the low byte and the low four bits of the high byte into a 12-bit period: 34h and F2h give
// 234h.
uint16_t scc_period(const SccRegisters& registers, int k) {
  return uint16_t(registers.period[k][0] | ((registers.period[k][1] & 15) << 8));
}

// Scales all 32 bytes to the given level. played_song passes 0 when volume reduction is off, and
// played_effects passes 0 for its waveforms.
WaveBytes scc_wave(const SccRegisters& registers, int k, int scc_level) {
  WaveBytes wave{};
  for (int i = 0; i < 32; ++i)
    wave[std::size_t(i)] = scaled_wave_sample(registers.wave[k][i], scc_level);
  return wave;
}

}  // namespace

SongStreams played_song(const SnapshotTables& ticks, const PositionTable& positions,
                        const RunSettings& settings, const SongHeader& header) {
  SongStreams song;
  const int scc_level = settings.volume_reduction ? settings.scc_level : 0;
  song.ticks.resize(ticks.tick_count);
  for (uint32_t t = 0; t < ticks.tick_count; ++t) {
    TickValues& tick = song.ticks[t];
    const SccRegisters scc = ticks.scc_registers_image(t);
    for (int k = 0; k < kSccChannels; ++k) {
      SccVoice& voice = tick.scc[k];
      voice.period = scc_period(scc, k);
      voice.volume = scc.volume[k];
      voice.wave = song.waves.insert(scc_wave(scc, k, scc_level));
      // An instrument sample (kind 0) reaches the module as waveform loads instead.
      const SccSampleTick& sample = ticks.scc_sample_tick_log.at(t, k);
      // The low four bits of the state name the sample; in other ticks voice.sample keeps its
      // initial value.
      if (sample.state != 0 && sample.kind != 0) voice.sample = sample.state & 15;
    }
    const uint8_t* psg = ticks.psg_registers_log.at(t).bank[0];
    // Registers 0 to 5 hold the tone periods as low and high bytes, registers 8 to 10 the volumes:
    // k = 2 reads 4, 5 and 10.
    for (int k = 0; k < kToneChannels; ++k) {
      ToneVoice& voice = tick.tone[k];
      voice.period = uint16_t(psg[2 * k] | ((psg[2 * k + 1] & 15) << 8));
      voice.volume = psg[8 + k];
      // Keeps tone (bit 0) and noise (bit 1), the two bits ToneChannelPlayer::mixer has; the
      // comparison recognises envelope use by a volume of 16 instead.
      voice.mixer = uint8_t(ticks.psg_channel_log.at(t, k).mixer_mode & 3);
    }
    tick.noise_period = psg[6];
    // A tick without the flag gives 0, which NoisePlayer also uses for no marker.
    tick.marker = ticks.marker_flag_log.at(t) ? uint8_t(ticks.marker_value_log.at(t) & 15) : 0;
    tick.envelope_period = uint16_t(psg[11] | (psg[12] << 8));
    tick.shape = psg[13];
    tick.shape_written = ticks.psg_aux_flags_log.at(t, 0).shape_written != 0;
  }
  for (int32_t p = 0; p < positions.pn; ++p)
    song.position_ticks.push_back(uint32_t(positions.pos_start[p]));
  // The restart and start positions as the module writer placed the loop label.
  const uint8_t restart =
      settings.halve_positions ? uint8_t(header.restart_position * 2) : header.restart_position;
  const uint8_t start = settings.halve_positions ? halved_start_position(header.start_position)
                                                 : header.start_position;
  song.loop_position = uint32_t(loop_index(start, restart, positions.pn));
  return song;
}

// Effects are taken from the front of each segment table, so a count must not exceed the number of
// segments there. The order is kept because the comparison pairs effects by index.
EffectStreams played_effects(const SnapshotTables& ticks, const StreamTables& scc,
                             int32_t scc_effect_count, const StreamTables& tone,
                             int32_t psg_effect_count) {
  EffectStreams effects;
  for (int32_t j = 0; j < scc_effect_count; ++j) {
    const Segment& segment = scc.segments[std::size_t(j)];
    Effect effect;
    effect.position = segment.position;
    bool marker_seen = false;
    for (int32_t i = 0; i < segment.length; ++i) {
      const uint32_t t = uint32_t(segment.first_tick + i);
      const SccRegisters registers = ticks.scc_registers_image(t);
      EffectTick tick;
      tick.period = scc_period(registers, kSccEffectChannel);
      tick.volume = registers.volume[kSccEffectChannel];
      tick.wave = effects.waves.insert(scc_wave(registers, kSccEffectChannel, 0));
      // The bank's marker is the first note on SCC channel 3, written once per effect.
      tick.marker = !marker_seen && ticks.scc_tick_flags_log.at(t, 3).note_set != 0;
      // Stays set once a note was seen, so an effect with notes in its ticks 2 and 5 has its
      // marker in tick 2 only.
      marker_seen = marker_seen || tick.marker;
      effect.ticks.push_back(tick);
    }
    effects.scc.push_back(std::move(effect));
  }
  for (int32_t j = 0; j < psg_effect_count; ++j) {
    const Segment& segment = tone.segments[std::size_t(j)];
    Effect effect;
    effect.position = segment.position;
    bool marker_seen = false;
    for (int32_t i = 0; i < segment.length; ++i) {
      const uint32_t t = uint32_t(segment.first_tick + i);
      const uint8_t* psg = ticks.psg_registers_log.at(t).bank[0];
      const uint32_t mixer = ticks.psg_channel_log.at(t, kPsgEffectChannel).mixer_mode;
      EffectTick tick;
      // Registers 4, 5 and 10 belong to the third tone channel; noise and envelope registers are
      // shared by the chip's channels.
      tick.volume = psg[10];
      tick.tone_on = (mixer & 1) != 0;
      tick.noise_on = (mixer & 2) != 0;
      tick.envelope_on = (mixer & 4) != 0;
      tick.period = uint16_t(psg[4] | (psg[5] << 8));
      tick.noise_period = psg[6];
      tick.envelope_period = uint16_t(psg[11] | (psg[12] << 8));
      tick.shape = psg[13];
      // The bank's marker is the first note on tone channel B.
      tick.marker = !marker_seen && ticks.psg_tick_flags_log.at(t, 1).note_taken != 0;
      marker_seen = marker_seen || tick.marker;
      effect.ticks.push_back(tick);
    }
    effects.psg.push_back(std::move(effect));
  }
  return effects;
}

}  // namespace convzbl
