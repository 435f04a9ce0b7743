#include "compile/waves/wave_reorder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "compile/waves/wave_hash.h"
#include "compile/waves/wave_sequences.h"

namespace convzbl {

namespace {

// The ticks of one channel at which its lists set a waveform, in tick order over the whole
// song, with the number the waveform had when the reordering began. The ticks between them
// change nothing, and a run passes over them, so a pass only visits these.
struct WaveChange {
  int32_t tick;
  int32_t wave;
};

struct Run {
  int32_t last_value;
  int32_t last_tick;
  std::size_t end;  // the first change after the run, or changes.size() at the song's end
};

// The number waveform `wave` has now: the reordering so far, applied once per lookup
// instead of rewriting every list after each step.
int32_t current_number(const std::array<int32_t, kMaxWaves>& numbering, int32_t wave) {
  return wave >= 0 && wave < kMaxWaves ? numbering[wave] : wave;
}

// From a set value, a run goes on over ticks without change and steps of exactly +1.
Run run_at(const std::vector<WaveChange>& changes, std::size_t first,
           const std::array<int32_t, kMaxWaves>& numbering) {
  Run run{current_number(numbering, changes[first].wave), changes[first].tick, first + 1};
  while (run.end < changes.size()) {
    const int32_t v = current_number(numbering, changes[run.end].wave);
    if (v != run.last_value + 1) break;
    run.last_value = v;
    run.last_tick = changes[run.end].tick;
    ++run.end;
  }
  return run;
}

// Whether the waveform at tick x comes from the same running source as the one at tick y:
// an uninterrupted wave macro, or the same sample playing on.
bool continues(const SnapshotTables& ticks, int ch, uint32_t y, uint32_t x) {
  const SccTickFlagBits& flags = ticks.scc_tick_flags_log.at(x, ch);
  const uint32_t macro = ticks.scc_channel_log.at(x, ch).wave_macro;
  if (flags.wave_macro_started == 0 && flags.fx_params_set == 0 && macro != 0 &&
      macro == ticks.scc_channel_log.at(y, ch).wave_macro) {
    return true;
  }
  const SccSampleTick& sample = ticks.scc_sample_tick_log.at(x, ch);
  const SccSampleEventBits& events = ticks.scc_sample_events_log.at(x, ch);
  return sample.state != 0 && sample.state == ticks.scc_sample_tick_log.at(y, ch).state &&
         sample.kind == 0 && events.started == 0 && events.stopped == 0 && events.kind_changed == 0;
}

bool audible_throughout(const SnapshotTables& ticks, int ch, uint32_t from, uint32_t to) {
  for (uint32_t t = from; t < to; ++t) {
    if (ticks.scc_registers_log.at(t).volume[ch] == 0) return false;
  }
  return true;
}

// The lists of each channel, concatenated in position order, reduced to their changes.
void gather_changes(const WaveTables& waves, const PositionTable& positions,
                    std::array<std::vector<WaveChange>, kSccChannels>& changes) {
  for (int ch = 0; ch < kSccChannels; ++ch) {
    std::size_t count = 0;
    for (int p = 0; p < positions.pn; ++p) {
      const int n = ch * positions.pn + p;
      const WaveSeqEntry* seq = waves.seq(n);
      for (int k = 0; k < waves.wave_list_info[n].tick_count; ++k) count += seq[k] >= 0;
    }
    changes[ch].reserve(count);
    int32_t tick = 0;
    for (int p = 0; p < positions.pn; ++p) {
      const int n = ch * positions.pn + p;
      const WaveSeqEntry* seq = waves.seq(n);
      for (int k = 0; k < waves.wave_list_info[n].tick_count; ++k, ++tick) {
        if (seq[k] >= 0) changes[ch].push_back({tick, seq[k]});
      }
    }
  }
}

// Moves the waveforms e..g directly behind b and the ones between behind them.
void move_run_behind(int32_t b, int32_t e, int32_t g, std::array<int32_t, kMaxWaves>& remap) {
  for (int32_t i = 0; i <= g - e; ++i) remap[e + i] = b + 1 + i;
  for (int32_t i = 0; i <= e - b - 2; ++i) remap[b + 1 + i] = (g - (e - b - 1) + 1) + i;
}

// One pass: the first channel in which a run of steps is followed, without a break in the
// sound or its source, by a jump up to another run gets that run moved down; returns
// whether it made a change (in wave_remap).
bool renumbering_pass(const SnapshotTables& ticks,
                      const std::array<std::vector<WaveChange>, kSccChannels>& changes,
                      const std::array<int32_t, kMaxWaves>& numbering, WaveTables& waves) {
  for (int ch = 0; ch < kSccChannels; ++ch) {
    const std::vector<WaveChange>& channel = changes[ch];
    std::size_t i = 0;
    while (i < channel.size()) {
      const Run before = run_at(channel, i, numbering);
      if (before.end == channel.size()) break;
      i = before.end;
      const int32_t b = before.last_value;
      const int32_t e = current_number(numbering, channel[i].wave);
      const uint32_t y = uint32_t(before.last_tick);
      const uint32_t x = uint32_t(channel[i].tick);
      if (e > b && continues(ticks, ch, y, x) && audible_throughout(ticks, ch, y, x)) {
        const Run after = run_at(channel, i, numbering);
        if (after.end == channel.size()) break;
        move_run_behind(b, e, after.last_value, waves.wave_remap);
        return true;
      }
    }
  }
  return false;
}

// The numberings reached so far, so that a reordering that comes back to one of them stops
// instead of cycling.
class NumberingHistory {
 public:
  explicit NumberingHistory(int count) : count_(count) {}

  // Records the numbering; false when it had been reached before.
  bool add(const std::array<int32_t, kMaxWaves>& numbering) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(numbering.data());
    const uint64_t key = hash_bytes(bytes, std::size_t(count_) * sizeof(int32_t));
    const auto [first, last] = seen_.equal_range(key);
    for (auto it = first; it != last; ++it) {
      if (std::memcmp(&stored_[it->second], numbering.data(), count_ * sizeof(int32_t)) == 0) {
        return false;
      }
    }
    seen_.emplace(key, stored_.size());
    stored_.insert(stored_.end(), numbering.begin(), numbering.begin() + count_);
    return true;
  }

 private:
  int count_;
  std::vector<int32_t> stored_;
  std::unordered_multimap<uint64_t, std::size_t> seen_;
};

}  // namespace

void permute_wave_table(WaveTables& waves) {
  std::array<Waveform, kMaxWaves> permuted{};
  for (int i = 0; i < waves.wave_count; ++i) {
    const int32_t to = waves.wave_remap[i];
    if (to >= 0 && to < kMaxWaves) permuted[to] = waves.wave_table[i];
  }
  std::copy(permuted.begin(), permuted.begin() + waves.wave_count, waves.wave_table.begin());
  for (int i = 0; i < kMaxWaves; ++i) waves.wave_remap[i] = i;
}

void reorder_waveforms(const SnapshotTables& ticks, const PositionTable& positions,
                       WaveTables& waves) {
  permute_wave_table(waves);
  std::array<std::vector<WaveChange>, kSccChannels> changes;
  gather_changes(waves, positions, changes);
  // The passes renumber through `numbering` (the number each waveform has now, by the
  // number it had at the start); the lists and the table are rewritten once at the end.
  // Each pass moves a block of numbers within the used ones, so the steps compose into one
  // permutation and rewriting once gives what rewriting after every pass would.
  std::array<int32_t, kMaxWaves> numbering;
  for (int i = 0; i < kMaxWaves; ++i) numbering[i] = i;
  NumberingHistory history(waves.wave_count);
  history.add(numbering);
  while (renumbering_pass(ticks, changes, numbering, waves)) {
    for (int i = 0; i < kMaxWaves; ++i) numbering[i] = waves.wave_remap[numbering[i]];
    for (int i = 0; i < kMaxWaves; ++i) waves.wave_remap[i] = i;
    if (!history.add(numbering)) break;
  }
  waves.wave_remap = numbering;
  apply_wave_remap(waves);
  permute_wave_table(waves);
}

}  // namespace convzbl
