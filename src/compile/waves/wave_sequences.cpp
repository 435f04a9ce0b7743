#include "compile/waves/wave_sequences.h"

#include <vector>

#include "compile/waves/wave_collection.h"

namespace convzbl {
namespace {

// The ticks of one channel at which its lists may switch waveforms (an audible load, or the
// first audible tick after loads while silent), found from the channel's logs alone. The
// lists then need only look these ticks' waveforms up.
struct WaveEvents {
  std::vector<uint32_t> ticks;         // the tick, with kAfterSilence set for the second kind
  std::vector<uint32_t> position_end;  // events of position p end at position_end[p]
  static constexpr uint32_t kAfterSilence = 0x80000000u;
};

// A waveform loaded while the channel is silent is recorded at its first audible tick,
// and only when it differs from the one recorded last. That tick may lie in a later
// position, so the pending load carries over from one position of the channel to the next.
WaveEvents channel_wave_events(const SnapshotTables& ticks, const PositionTable& positions,
                               int ch) {
  WaveEvents events;
  events.position_end.reserve(std::size_t(positions.pn));
  bool pending = false;
  for (int p = 0; p < positions.pn; ++p) {
    const auto first = uint32_t(positions.pos_start[p]);
    for (int32_t k = 0; k < positions.pos_length[p]; ++k) {
      const uint32_t t = first + uint32_t(k);
      const bool loaded = register_wave_loaded(ticks, t, ch);
      if (ticks.scc_registers_log.at(t).volume[ch] == 0) {
        if (loaded) pending = true;
        continue;
      }
      if (loaded) {
        events.ticks.push_back(t);
      } else if (pending) {
        events.ticks.push_back(t | WaveEvents::kAfterSilence);
      }
      pending = false;
    }
    events.position_end.push_back(uint32_t(events.ticks.size()));
  }
  return events;
}

// List n's sequence from its position's events. A load records its waveform; the first
// audible tick after silent loads records it only when it differs from the last recorded.
// Waveforms left out of a full table are not found and record no change.
void build_one_sequence(const SnapshotTables& ticks, const WaveTables& waves,
                        const WaveListInfo& info, const uint32_t* events, std::size_t count,
                        WaveSeqEntry* seq) {
  int32_t last = -1;
  // Ticks that keep a waveform share its entry in the channel's pool, so a lookup is only
  // needed when the entry changes.
  const uint8_t* looked_up = nullptr;
  int found = -1;
  for (std::size_t e = 0; e < count; ++e) {
    const uint32_t t = events[e] & ~WaveEvents::kAfterSilence;
    const uint8_t* wave = ticks.scc_wave(t, info.channel);
    if (wave != looked_up) {
      found = wave_lookup(waves, wave);
      looked_up = wave;
    }
    const int f = found;
    if (f < 0 || ((events[e] & WaveEvents::kAfterSilence) != 0 && f == last)) continue;
    seq[t - uint32_t(info.first_tick)] = WaveSeqEntry(f);
    last = f;
  }
}

}  // namespace

void build_wave_sequences(const SnapshotTables& ticks, const PositionTable& positions,
                          WaveTables& waves) {
  const int pn = positions.pn;
  waves.wave_list_count = kSccChannels * pn;
  for (int ch = 0; ch < kSccChannels; ++ch) {
    const WaveEvents channel = channel_wave_events(ticks, positions, ch);
    for (int p = 0; p < pn; ++p) {
      const int n = ch * pn + p;
      WaveSeqEntry* seq = waves.seq(n);
      for (int k = 0; k < kWaveSeqTicks; ++k) seq[k] = -1;
      waves.wave_list_info[n] = {p, positions.pos_start[p], positions.pos_length[p], ch};
      const uint32_t begin = p == 0 ? 0 : channel.position_end[std::size_t(p) - 1];
      build_one_sequence(ticks, waves, waves.wave_list_info[n], channel.ticks.data() + begin,
                         channel.position_end[std::size_t(p)] - begin, seq);
    }
  }
}

void apply_wave_remap(WaveTables& waves) {
  for (int n = 0; n < waves.wave_list_count; ++n) {
    WaveSeqEntry* seq = waves.seq(n);
    for (int k = 0; k < waves.wave_list_info[n].tick_count; ++k) {
      if (seq[k] >= 0 && seq[k] < kMaxWaves) seq[k] = WaveSeqEntry(waves.wave_remap[seq[k]]);
    }
  }
}

void number_used_waveforms(WaveTables& waves) {
  waves.wave_used.fill(0);
  for (int n = 0; n < waves.wave_list_count; ++n) {
    const WaveSeqEntry* seq = waves.seq(n);
    for (int k = 0; k < waves.wave_list_info[n].tick_count; ++k) {
      if (seq[k] >= 0 && seq[k] < kMaxWaves) waves.wave_used[seq[k]] = 1;
    }
  }
  for (int i = 0; i < kMaxWaves; ++i) waves.wave_remap[i] = i;
  int next = 0;
  for (int i = 0; i < waves.wave_count; ++i) {
    if (waves.wave_used[i]) waves.wave_remap[i] = next++;
  }
  // With every waveform used, each keeps its number.
  if (next != waves.wave_count) apply_wave_remap(waves);
}

}  // namespace convzbl
