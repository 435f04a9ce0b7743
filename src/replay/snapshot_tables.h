#pragma once
// The per-tick logs the replay writes and every later stage reads. A TickLog is tick-major:
// the elements of tick t follow those of tick t - 1. The per-channel SCC logs are ChannelLogs,
// one run of ticks per channel, for the stages that read one channel's ticks in order. Storage for
// the full tick limit is reserved once, untouched, so a short song only maps the pages it fills.
//
// The logs keep what a later stage or report reads and nothing else, each value as narrow
// as its range allows, so a long song touches 104 bytes a tick and 32 bytes for each
// waveform change of a channel, instead of the 1291 bytes a tick of the full records:
//   - of an SCC channel record only wave_macro, wave_speed and note are read (the SCC parts,
//     the wave reordering, the trace report and the sound effects); of a PSG tone channel
//     record only mixer_mode and note (the tone, noise and envelope parts, the trace report,
//     the sound effects). The replay's values of these fields all fit a byte.
//   - flags are kept as bits, and only those a stage reads: of an SCC channel all but
//     volume_set and fx_command, of a PSG tone channel all but volume_set, mixer_set and
//     mixer_value, and the four sample events.
//   - the PSG channels, flags and register bank of the second bank are driven by no track
//     and read by no stage, and the noise and AM channel records are read by no stage: none
//     of them is logged.
//   - the SCC register image is split: its periods, volumes and enable byte (read by nearly
//     every SCC stage, tick by tick and channel by channel) apart from its waveforms (read
//     where a waveform is loaded, by the wave collection, the wave lists, the trace report
//     and the sound effects), which are kept once per change (SccWaveLog).
// The replay is the only writer; afterwards some stages rewrite values in place, as their
// headers say: position_start_log (position split), scc_registers_log (volume reduction,
// SCC preparation), psg_registers_log and psg_channel_log (volume reduction, tone, noise
// and envelope preparations).
//
// Readers of each log:
//   position_start_log                position split, tone parts, trace report
//   marker_flag_log, marker_value_log noise parts
//   scc_channel_log                   SCC parts, wave reordering, trace report, sound effects
//   scc_tick_flags_log                SCC parts, wave collection and lists, trace report,
//                                     sound effects
//   scc_sample_tick_log,              used-sample scan, SCC parts, SCC volume reduction,
//   scc_sample_events_log             wave reordering, trace report
//   scc_registers_log                 SCC sample replay (the previous tick's periods), wave
//                                     lists and reordering, SCC parts, SCC volume reduction,
//                                     trace report, sound effects
//   scc_wave (accessor)               wave collection, wave lists, trace report, sound effects
//   psg_channel_log, psg_tick_flags_log  tone, noise and envelope parts, trace report, sound
//                                     effects
//   psg_aux_flags_log                 noise and envelope parts
//   psg_registers_log                 tone, noise and envelope parts, PSG volume reduction,
//                                     trace report, sound effects
// scc_registers_image() and psg_registers_image() put a tick's register images back
// together for readers that want whole images.

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/lazy_array.h"
#include "replay/psg/psg_records.h"
#include "replay/scc/scc_records.h"

namespace convzbl {

constexpr uint32_t kTickLimit = 0x40000;

template <typename T, int N>
class TickLog {
 public:
  static constexpr std::size_t room(uint32_t ticks) {
    return TableSpace::room<T>(std::size_t(ticks) * N);
  }
  TickLog(TableSpace& space, uint32_t ticks) : data_(space, std::size_t(ticks) * N) {}
  T& at(uint32_t tick, int i = 0) { return data_[index(tick, i)]; }
  const T& at(uint32_t tick, int i = 0) const { return data_[index(tick, i)]; }

 private:
  std::size_t index(uint32_t tick, int i) const {
    assert(i >= 0 && i < N && std::size_t(tick) * N < data_.capacity());
    return std::size_t(tick) * N + std::size_t(i);
  }
  LazyArray<T> data_;
};

// A log of N channels kept channel by channel: each channel's ticks lie together, apart from
// the other channels', for the stages that read one channel's ticks in order. Each channel
// starts on a page of its own, so a short song touches only the first pages of each.
template <typename T, int N>
class ChannelLog {
 public:
  static constexpr std::size_t room(uint32_t ticks) { return N * TableSpace::room<T>(ticks); }
  ChannelLog(TableSpace& space, uint32_t ticks)
      : channels_(reserve(space, ticks, std::make_index_sequence<N>())) {}
  T& at(uint32_t tick, int i) { return channel(i)[tick]; }
  const T& at(uint32_t tick, int i) const { return channel(i)[tick]; }

 private:
  template <std::size_t... I>
  static std::array<LazyArray<T>, N> reserve(TableSpace& space, uint32_t ticks,
                                             std::index_sequence<I...>) {
    return {{((void)I, LazyArray<T>(space, ticks))...}};
  }
  LazyArray<T>& channel(int i) {
    assert(i >= 0 && i < N);
    return channels_[std::size_t(i)];
  }
  const LazyArray<T>& channel(int i) const {
    assert(i >= 0 && i < N);
    return channels_[std::size_t(i)];
  }
  std::array<LazyArray<T>, N> channels_;
};

// The fields of an SCC channel record (SccChannel) that later stages read.
struct SccChannelTick {
  uint8_t wave_macro;  // instrument + 1 in bits 0-4, 0x40 restart pending, 0x80 free-running
  uint8_t wave_speed;  // speed mask of the wave macro and sample frames
  uint8_t note;        // note x 2; 0 = silent
};
static_assert(sizeof(SccChannelTick) == 3);

// The fields of a PSG tone channel record (PsgChannel) that later stages read.
struct PsgToneTick {
  uint8_t mixer_mode;  // bit 0 tone, bit 1 noise, bit 2 envelope
  uint8_t note;        // note x 2; 0 = silent
};
static_assert(sizeof(PsgToneTick) == 2);

// The per-tick flags of an SCC channel record (SccTickFlags) that later stages read, one bit
// each; volume_set and the fx_command byte are read by no stage.
struct SccTickFlagBits {
  uint8_t wave_macro_started : 1;
  uint8_t note_set : 1;
  uint8_t arp_restarted : 1;
  uint8_t bend_restarted : 1;
  uint8_t vol_macro_restarted : 1;
  uint8_t slide_set : 1;
  uint8_t wave_loaded : 1;
  uint8_t fx_params_set : 1;
};
static_assert(sizeof(SccTickFlagBits) == 1);

// The sample events of an SCC channel (SccSampleEvents), one bit each.
struct SccSampleEventBits {
  uint8_t started : 1;
  uint8_t stopped : 1;
  uint8_t kind_changed : 1;
  uint8_t speed_set : 1;
};
static_assert(sizeof(SccSampleEventBits) == 1);

// The per-tick flags of a PSG tone channel (PsgTickFlags) that later stages read, one bit
// each; volume_set, mixer_set and mixer_value are read by no stage.
struct PsgTickFlagBits {
  uint8_t ins_macro_restarted : 1;
  uint8_t note_taken : 1;
  uint8_t arp_restarted : 1;
  uint8_t bend_restarted : 1;
  uint8_t vol_macro_restarted : 1;
  uint8_t slide_set : 1;
};
static_assert(sizeof(PsgTickFlagBits) == 1);

// The SCC register image less its waveforms: the same fields as in SccRegisters.
struct SccControlRegisters {
  uint8_t period[kSccChannels][2];  // low byte, high nibble
  uint8_t volume[kSccChannels];
  uint8_t enable;
};
static_assert(sizeof(SccControlRegisters) == 16);

struct SccWaveBytes {
  uint8_t bytes[32];
};

// The SCC waveform registers of every tick. A channel's waveform changes in fewer ticks than
// it stays, so each channel keeps a pool of the waveforms it took, in the order it took them,
// and each tick names its entry there: a write equal to the channel's last entry takes no
// room. The wave stages read one channel's ticks in order, and so its pool front to back.
class SccWaveLog {
 public:
  // Room for every tick written twice per channel: the replay writes each tick once, tests
  // that fill ticks by hand may write them again. Each channel's pool starts on a page of
  // its own, so a short song touches only the first pages of each.
  static constexpr std::size_t pool_entries(uint32_t ticks) { return 2 * std::size_t(ticks) + 2; }
  static constexpr std::size_t room(uint32_t ticks) {
    return ChannelLog<uint32_t, kSccChannels>::room(ticks) +
           kSccChannels * TableSpace::room<SccWaveBytes>(pool_entries(ticks));
  }
  SccWaveLog(TableSpace& space, uint32_t ticks)
      : entry_(space, ticks),
        pool_room_(pool_entries(ticks)),
        pools_{{Pool(space, pool_room_), Pool(space, pool_room_), Pool(space, pool_room_),
                Pool(space, pool_room_), Pool(space, pool_room_)}} {}

  const uint8_t* at(uint32_t t, int ch) const { return pools_[ch][entry_.at(t, ch)].bytes; }
  void set(uint32_t t, int ch, const uint8_t* wave32) {
    Pool& pool = pools_[ch];
    uint32_t& used = pool_used_[ch];
    if (used == 0 || std::memcmp(pool[used - 1].bytes, wave32, sizeof(SccWaveBytes)) != 0) {
      assert(used < pool_room_);
      std::memcpy(pool[used].bytes, wave32, sizeof(SccWaveBytes));
      ++used;
    }
    entry_.at(t, ch) = used - 1;
  }
  // Tick t keeps the waveform of tick t - 1, which is written.
  void repeat(uint32_t t, int ch) {
    assert(t > 0);
    entry_.at(t, ch) = entry_.at(t - 1, ch);
  }

 private:
  using Pool = LazyArray<SccWaveBytes>;
  static_assert(kSccChannels == 5);

  ChannelLog<uint32_t, kSccChannels> entry_;
  std::size_t pool_room_;
  std::array<Pool, kSccChannels> pools_;
  uint32_t pool_used_[kSccChannels] = {};
};

// Bank 0 of the PSG register image, indexed as in PsgRegisters (bank[0][r]).
struct PsgBank0Registers {
  uint8_t bank[1][16];
};
static_assert(sizeof(PsgBank0Registers) == 16);

class SnapshotTables {
 public:
  // The replay never records more than capacity ticks. Tests that fill tables by hand may
  // ask for less; conversions use the full tick limit.
  explicit SnapshotTables(uint32_t capacity = kTickLimit)
      : capacity_(capacity),
        space_(room(capacity)),
        position_start_log(space_, capacity),
        marker_flag_log(space_, capacity),
        marker_value_log(space_, capacity),
        scc_channel_log(space_, capacity),
        scc_tick_flags_log(space_, capacity),
        scc_sample_tick_log(space_, capacity),
        scc_sample_events_log(space_, capacity),
        psg_channel_log(space_, capacity),
        psg_tick_flags_log(space_, capacity),
        psg_aux_flags_log(space_, capacity),
        scc_registers_log(space_, capacity),
        psg_registers_log(space_, capacity),
        scc_waves_(space_, capacity) {}

  // All the logs lie in one reservation.
  static constexpr std::size_t room(uint32_t capacity) {
    return 3 * TickLog<uint8_t, 1>::room(capacity) +
           ChannelLog<SccChannelTick, kSccChannels>::room(capacity) +
           ChannelLog<SccTickFlagBits, kSccChannels>::room(capacity) +
           ChannelLog<SccSampleTick, kSccChannels>::room(capacity) +
           ChannelLog<SccSampleEventBits, kSccChannels>::room(capacity) +
           TickLog<PsgToneTick, kToneChannels>::room(capacity) +
           TickLog<PsgTickFlagBits, kToneChannels>::room(capacity) +
           TickLog<PsgAuxFlags, 1>::room(capacity) +
           TickLog<SccControlRegisters, 1>::room(capacity) +
           TickLog<PsgBank0Registers, 1>::room(capacity) + SccWaveLog::room(capacity);
  }
  // What the logs left of their reservation: nothing, if room() counts them all.
  std::size_t spare_room() const { return space_.spare(); }

  uint32_t capacity() const { return capacity_; }

  // The 32 bytes of SCC channel ch's waveform register in tick t.
  const uint8_t* scc_wave(uint32_t t, int ch) const { return scc_waves_.at(t, ch); }
  void set_scc_wave(uint32_t t, int ch, const uint8_t* wave32) { scc_waves_.set(t, ch, wave32); }
  // Tick t reads the waveform of tick t - 1, as setting those bytes would give, without
  // comparing them with the last one taken.
  void repeat_scc_wave(uint32_t t, int ch) { scc_waves_.repeat(t, ch); }

  // Whole register images of tick t as the replay had them; the second PSG bank, which no
  // track drives and nothing logs, reads as zero.
  SccRegisters scc_registers_image(uint32_t t) const {
    SccRegisters image{};
    for (int ch = 0; ch < kSccChannels; ++ch) {
      std::memcpy(image.wave[ch], scc_wave(t, ch), sizeof(image.wave[ch]));
    }
    const SccControlRegisters& control = scc_registers_log.at(t);
    std::memcpy(image.period, control.period, sizeof(image.period));
    std::memcpy(image.volume, control.volume, sizeof(image.volume));
    image.enable = control.enable;
    return image;
  }
  PsgRegisters psg_registers_image(uint32_t t) const {
    PsgRegisters image{};
    std::memcpy(image.bank[0], psg_registers_log.at(t).bank[0], sizeof(image.bank[0]));
    return image;
  }

 private:
  uint32_t capacity_;
  TableSpace space_;

 public:
  uint32_t tick_count = 0;

  TickLog<uint8_t, 1> position_start_log;
  TickLog<uint8_t, 1> marker_flag_log;
  TickLog<uint8_t, 1> marker_value_log;
  ChannelLog<SccChannelTick, kSccChannels> scc_channel_log;
  ChannelLog<SccTickFlagBits, kSccChannels> scc_tick_flags_log;
  ChannelLog<SccSampleTick, kSccChannels> scc_sample_tick_log;
  ChannelLog<SccSampleEventBits, kSccChannels> scc_sample_events_log;
  TickLog<PsgToneTick, kToneChannels> psg_channel_log;
  TickLog<PsgTickFlagBits, kToneChannels> psg_tick_flags_log;
  TickLog<PsgAuxFlags, 1> psg_aux_flags_log;  // bank 0
  TickLog<SccControlRegisters, 1> scc_registers_log;
  TickLog<PsgBank0Registers, 1> psg_registers_log;

 private:
  SccWaveLog scc_waves_;
};

}  // namespace convzbl
