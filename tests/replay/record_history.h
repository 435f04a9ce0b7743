#pragma once
// Keeps the replay's whole live records of every tick, for tests that check channel state
// the snapshot tables leave out (positions in macros, slides, flags no stage reads, the second
// PSG bank, noise and AM channels).

#include <array>
#include <cstdint>
#include <vector>

#include "replay/replay.h"

namespace convzbl::testing {

struct RecordHistory : TickObserver {
  std::vector<std::array<SccChannel, kSccChannels>> scc_channel;
  std::vector<std::array<SccTickFlags, kSccChannels>> scc_flags;
  std::vector<std::array<SccSampleEvents, kSccChannels>> scc_sample_events;
  std::vector<SccRegisters> scc_registers;
  std::vector<std::array<PsgChannel, kPsgChannels>> psg_channel;
  std::vector<std::array<PsgTickFlags, kPsgChannels>> psg_flags;
  std::vector<std::array<NoiseChannel, kPsgBanks>> noise;
  std::vector<std::array<AmChannel, kPsgBanks>> am;
  std::vector<PsgRegisters> psg_registers;

  void tick_recorded(const ReplayState& state, uint32_t) override {
    std::array<SccChannel, kSccChannels> scc{};
    std::array<SccTickFlags, kSccChannels> flags{};
    std::array<SccSampleEvents, kSccChannels> events{};
    for (int n = 0; n < kSccChannels; ++n) {
      scc[n] = state.scc.channel[n];
      flags[n] = state.scc.flags[n];
      events[n] = state.scc.sample_events[n];
    }
    scc_channel.push_back(scc);
    scc_flags.push_back(flags);
    scc_sample_events.push_back(events);
    scc_registers.push_back(state.scc.registers);
    std::array<PsgChannel, kPsgChannels> psg{};
    std::array<PsgTickFlags, kPsgChannels> psg_tick_flags{};
    for (int p = 0; p < kPsgChannels; ++p) {
      psg[p] = state.psg.channel[p];
      psg_tick_flags[p] = state.psg.flags[p];
    }
    psg_channel.push_back(psg);
    psg_flags.push_back(psg_tick_flags);
    noise.push_back({state.psg.noise[0], state.psg.noise[1]});
    am.push_back({state.psg.am[0], state.psg.am[1]});
    psg_registers.push_back(state.psg.registers);
  }
};

}  // namespace convzbl::testing
