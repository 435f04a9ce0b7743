// The envelope preparation of prepare_envelope_stream (declared in envelope_stream.h).

#include "compile/envelope_stream.h"

namespace convzbl {
namespace {

constexpr int kPeriodLowRegister = 11;
constexpr int kPeriodHighRegister = 12;
// Above every 16-bit period, so the first tick's delta is never 0.
constexpr int32_t kNoPreviousPeriod = 0x20000;

int32_t envelope_period(const PsgBank0Registers& regs) {
  return regs.bank[0][kPeriodLowRegister] + 256 * regs.bank[0][kPeriodHighRegister];
}

// Bit 2 of the mixer mode counts only together with a nonzero note; a set value counts without any
// channel.
bool envelope_in_use(const SnapshotTables& ticks, uint32_t tick) {
  if (ticks.psg_aux_flags_log.at(tick, 0).am_value_set) return true;
  for (int k = 0; k < kToneChannels; ++k) {
    const PsgToneTick& channel = ticks.psg_channel_log.at(tick, k);
    if ((channel.mixer_mode & 4) != 0 && channel.note != 0) return true;
  }
  return false;
}

// Rewrites the snapshots themselves, so the encoder's full codes read the held period too. With
// periods 300, 500, 300 and the middle tick unused, all three become 300 and the last two deltas
// are 0.
void hold_period(SnapshotTables& ticks) {
  int32_t held = 0;
  for (uint32_t t = 0; t < ticks.tick_count; ++t) {
    PsgBank0Registers& regs = ticks.psg_registers_log.at(t);
    if (envelope_in_use(ticks, t)) {
      held = envelope_period(regs);
    } else {
      regs.bank[0][kPeriodLowRegister] = uint8_t(held & 0xFF);
      regs.bank[0][kPeriodHighRegister] = uint8_t(held >> 8);
    }
  }
}

// Deltas run on across segment borders. A period of 300 at tick 0 gives 300 - 131072 = -130772,
// far outside a delta byte, so that tick is encoded in full.
void take_deltas(const SnapshotTables& ticks, EnvelopeDeltas& deltas) {
  int32_t previous = kNoPreviousPeriod;
  for (uint32_t t = 0; t < ticks.tick_count; ++t) {
    const int32_t period = envelope_period(ticks.psg_registers_log.at(t));
    deltas.envelope_delta.at(t) = period - previous;
    previous = period;
  }
}

}  // namespace

void prepare_envelope_stream(SnapshotTables& ticks, EnvelopeDeltas& deltas) {
  // Holding comes first; otherwise the deltas would still carry changes made on unused ticks.
  hold_period(ticks);
  take_deltas(ticks, deltas);
}

}  // namespace convzbl
