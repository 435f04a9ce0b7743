#pragma once
// The per-tick logs the replay writes and every later stage reads. Each log is tick-major:
// the elements of tick t follow those of tick t - 1. Storage for the full tick limit is
// reserved once, untouched, so a short song only maps the pages it fills.

#include <cstdint>

#include "common/lazy_array.h"
#include "replay/psg/psg_records.h"
#include "replay/scc/scc_records.h"

namespace convzbl {

constexpr uint32_t kTickLimit = 0x40000;

template <typename T, int N>
class TickLog {
 public:
  explicit TickLog(uint32_t ticks) : data_(std::size_t(ticks) * N) {}
  T& at(uint32_t tick, int i = 0) { return data_[std::size_t(tick) * N + i]; }
  const T& at(uint32_t tick, int i = 0) const { return data_[std::size_t(tick) * N + i]; }

 private:
  LazyArray<T> data_;
};

class SnapshotTables {
 public:
  // The replay never records more than capacity ticks. Tests that fill tables by hand may
  // ask for less; conversions use the full tick limit.
  explicit SnapshotTables(uint32_t capacity = kTickLimit)
      : capacity_(capacity),
        position_start_log(capacity),
        marker_flag_log(capacity),
        marker_value_log(capacity),
        scc_channel_log(capacity),
        scc_tick_flags_log(capacity),
        scc_sample_tick_log(capacity),
        scc_sample_events_log(capacity),
        psg_channel_log(capacity),
        psg_tick_flags_log(capacity),
        noise_channel_log(capacity),
        am_channel_log(capacity),
        psg_aux_flags_log(capacity),
        scc_registers_log(capacity),
        psg_registers_log(capacity) {}

  uint32_t capacity() const { return capacity_; }

 private:
  uint32_t capacity_;

 public:
  uint32_t tick_count = 0;

  TickLog<uint8_t, 1> position_start_log;
  TickLog<uint8_t, 1> marker_flag_log;
  TickLog<uint8_t, 1> marker_value_log;
  TickLog<SccChannel, kSccChannels> scc_channel_log;
  TickLog<SccTickFlags, kSccChannels> scc_tick_flags_log;
  TickLog<SccSampleTick, kSccChannels> scc_sample_tick_log;
  TickLog<SccSampleEvents, kSccChannels> scc_sample_events_log;
  TickLog<PsgChannel, kPsgChannels> psg_channel_log;
  TickLog<PsgTickFlags, kPsgChannels> psg_tick_flags_log;
  TickLog<NoiseChannel, kPsgBanks> noise_channel_log;
  TickLog<AmChannel, kPsgBanks> am_channel_log;
  TickLog<PsgAuxFlags, kPsgBanks> psg_aux_flags_log;
  TickLog<SccRegisters, 1> scc_registers_log;
  TickLog<PsgRegisters, 1> psg_registers_log;
};

}  // namespace convzbl
