#include "compile/waves/wave_sequences.h"

#include "common/side_task.h"
#include "compile/waves/wave_collection.h"

namespace convzbl {

namespace {

// A waveform loaded while the channel is silent is recorded at its first audible tick,
// and only when it differs from the one recorded last. That tick may lie in a later
// position, so `pending` carries over from one position of the channel to the next.
void build_one_sequence(const SnapshotTables& ticks, const WaveTables& waves,
                        const WaveListInfo& info, WaveSeqEntry* seq, bool& pending) {
  const int ch = info.channel;
  int32_t last = -1;
  for (int32_t k = 0; k < info.tick_count; ++k) {
    const uint32_t t = uint32_t(info.first_tick + k);
    const SccControlRegisters& registers = ticks.scc_registers_log.at(t);
    const bool loaded = register_wave_loaded(ticks, t, ch);
    if (registers.volume[ch] == 0) {
      if (loaded) pending = true;
      continue;
    }
    if (loaded) {
      // Waveforms left out of a full table are not found and record no change.
      const int f = wave_lookup(waves, ticks.scc_wave(t, ch));
      if (f >= 0) {
        seq[k] = WaveSeqEntry(f);
        last = f;
      }
      pending = false;
    } else if (pending) {
      const int f = wave_lookup(waves, ticks.scc_wave(t, ch));
      if (f >= 0 && f != last) {
        seq[k] = WaveSeqEntry(f);
        last = f;
      }
      pending = false;
    }
  }
}

}  // namespace

void build_wave_sequences(const SnapshotTables& ticks, const PositionTable& positions,
                          WaveTables& waves) {
  const int pn = positions.pn;
  waves.wave_list_count = kSccChannels * pn;
  // A channel's lists depend on its own ticks alone, so each channel is built on a thread of
  // its own; they only look waveforms up in the table.
  for_each_beside(
      kSccChannels,
      [&](int ch) {
        bool pending = false;
        for (int p = 0; p < pn; ++p) {
          const int n = ch * pn + p;
          WaveSeqEntry* seq = waves.seq(n);
          for (int k = 0; k < kWaveSeqTicks; ++k) seq[k] = -1;
          waves.wave_list_info[n] = {p, positions.pos_start[p], positions.pos_length[p], ch};
          build_one_sequence(ticks, waves, waves.wave_list_info[n], seq, pending);
        }
      },
      ticks.tick_count >= kTicksWorthThreads);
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
  apply_wave_remap(waves);
}

}  // namespace convzbl
