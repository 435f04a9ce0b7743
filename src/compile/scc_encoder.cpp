/*
 * Turns the ticks of one segment into the byte codes of a part. scc_tick_item reduces each tick to
 * a small number, write_first_pass turns these numbers into codes, and fold_delta_repeats writes
 * the final part from them. All numbers are ready before the first code is written, because a rest
 * has to look ahead over the ticks that follow. scc_code_length and scc_code_shape read the codes
 * back from their first byte, so a change to the codes written here must be matched there.
 */
#include "compile/scc_encoder.h"

#include <string>

namespace convzbl {

namespace {

constexpr int32_t kMaxShortRest = 29;    // longer runs take the two-byte rest code
constexpr int32_t kLongRestTicks = 256;  // a count byte of 0 stands for 256 ticks
constexpr int32_t kMaxDeltaPeriodStep = 127;

// Low byte first: the register bytes 0x34, 0x02 give 0x234.
int32_t period_at(const SccRegisters& registers, int channel) {
  return registers.period[channel][0] + 256 * registers.period[channel][1];
}

}  // namespace

int scc_speed_index(uint32_t wave_speed) {
  switch (wave_speed & 0xFF) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return 2;
    case 4:
      return 3;
    case 8:
      return 4;
    case 16:
      return 5;
    case 32:
      return 6;
    case 64:
      return 7;
    case 128:
      return 8;
    default:
      return 1;
  }
}

// A sample start, stop or speed change alone does not cut; such commands can sit in the middle of
// a segment.
bool scc_cut(const SnapshotTables& ticks, int channel, uint32_t tick) {
  const SccTickFlags& flags = ticks.scc_tick_flags_log.at(tick, channel);
  return flags.note_set || flags.arp_restarted || flags.bend_restarted ||
         flags.vol_macro_restarted || flags.slide_set;
}

int scc_code_length(uint8_t b) {
  switch (b & 7) {
    case 0:
      // 0x08 can only be the long rest with its count byte, since the shortest rest, one tick, is
      // written as 16.
      return b == 0x08 ? 2 : 1;
    case 2:
      // The first pass never writes 0x02 as a delta code, because a delta item has a period change
      // and so a nonzero field in bits 4-5. That leaves the value free for a two-byte code.
      if (b == 0x02) return 2;
      return 1 + (((b >> 4) & 3) == 2 ? 1 : 0) + (((b >> 6) & 3) == 2 ? 1 : 0);
    case 6:
      // Bit 3 tells a full code that starts a sample (0x0E, four bytes) from a plain one (0x06,
      // three bytes); the high nibble holds period bits.
      return (b & 0x08) ? 4 : 3;
    default:
      return 1;
  }
}

CodeShape scc_code_shape(uint8_t b) {
  if ((b & 7) == 2) {
    const bool explicit_volume = ((b >> 6) & 3) == 2;
    return delta_code_shape(b, explicit_volume ? 1 : 0, !explicit_volume);
  }
  CodeShape shape;
  shape.length = scc_code_length(b);
  return shape;
}

int32_t scc_tick_item(const SnapshotTables& ticks, const SccDeltas& deltas, int channel,
                      uint32_t tick) {
  const int32_t period_delta = deltas.period_delta.at(tick, channel);
  const int32_t volume_delta = deltas.volume_delta.at(tick, channel);
  // A note weighs 4, so it forces the full code whatever the deltas are. A volume change together
  // with a period change (3) travels in the delta code.
  const int kind = (ticks.scc_tick_flags_log.at(tick, channel).note_set ? 4 : 0) +
                   (volume_delta != 0 ? 2 : 0) + (period_delta != 0 ? 1 : 0);
  int32_t code = kSccTickRest;
  if (kind == 2) {
    code = kSccTickVolume;
  } else if (kind == 1 || kind == 3) {
    // An explicit period change has one signed byte, so a larger step has to write the whole
    // period instead.
    const bool small = period_delta >= -kMaxDeltaPeriodStep && period_delta <= kMaxDeltaPeriodStep;
    code = small ? kSccTickDelta : kSccTickFull;
  } else if (kind >= 4) {
    code = kSccTickFull;
  }

  int32_t command = 0;
  int32_t kind_changed = 0;
  if (ticks.scc_sample_tick_log.at(tick, channel).kind != 0) {
    // A start and a stop in one tick is a stop, but the tick keeps the full code the start
    // asked for. A speed set in the same tick as either is not written on its own: the
    // start's byte carries the speed, and a stopped sample has none; writing the speed in
    // their place lost the start or the stop.
    const SccSampleEvents& events = ticks.scc_sample_events_log.at(tick, channel);
    if (events.started) {
      command = kSccSampleStart;
      code = kSccTickFull;
    }
    if (events.stopped) command = kSccSampleStop;
    if (events.speed_set && command == 0) command = kSccSampleSpeed;
    if (events.kind_changed) kind_changed = kSccKindChangedBit;
  } else if (tick > 0 && ticks.scc_sample_events_log.at(tick, channel).started) {
    // An instrument sample (kind 0) replacing a sample the routine plays from its file: the
    // new one travels as waveform loads, so the old one must be stopped here.
    const SccSampleTick& before = ticks.scc_sample_tick_log.at(tick - 1, channel);
    if (before.state != 0 && before.kind != 0) command = kSccSampleStop;
  }
  // The code fills bits 0-1, the command bits 2-3 and the kind change bit 4: a sample start with a
  // kind change gives 2 + 4 + 16 = 22.
  return code + 4 * command + kind_changed;
}

namespace {

// First pass: the codes of every tick, with a remembered delta that starts at 0.
bool write_first_pass(const SnapshotTables& ticks, const SccDeltas& deltas, const Segment& segment,
                      const std::array<int32_t, kSegmentTickLimit>& items, PartBytes& out) {
  const int channel = segment.channel;
  // Starting from 0 in each segment keeps the bytes independent of the segment before, so equal
  // segments can give equal parts.
  int32_t remembered_delta = 0;
  int32_t pos = 0;
  bool fits = true;
  const auto put = [&](uint32_t b) { fits = out.push(uint8_t(b)) && fits; };
  while (pos < segment.length && fits) {
    const int32_t item = items[std::size_t(pos)];
    const uint32_t tick = uint32_t(segment.first_tick + pos);
    const SccRegisters& registers = ticks.scc_registers_log.at(tick);
    const int32_t command = (item >> 2) & 3;
    // These bytes take no tick and come before the tick's own code. A sample start is not among
    // them, as it is part of the full code below.
    if (item > 3) {
      if (item & kSccKindChangedBit) put(0x1C);
      if (command == kSccSampleStop) put(0x0C);
      if (command == kSccSampleSpeed) {
        const int w = scc_speed_index(ticks.scc_channel_log.at(tick, channel).wave_speed);
        // Indexes 0 to 8 give 0x2C to 0xAC, clear of the stop 0x0C and the kind change 0x1C.
        put(uint32_t((w + 2) * 16 + 0x0C));
      }
    }
    switch (item & 3) {
      case kSccTickRest: {
        // Only items that are exactly 0 extend the run: a later rest with a command must end it,
        // so that its command bytes come at the right tick.
        int32_t run = 1;
        while (pos + run < segment.length && items[std::size_t(pos + run)] == 0) ++run;
        // A run of 290 ticks becomes 08 00 for 256 and 08 22 for the other 34; one of 285 becomes
        // 08 00 and the short code F0 for 29.
        while (run > kMaxShortRest) {
          put(0x08);
          if (run > kLongRestTicks) {
            put(0x00);
            pos += kLongRestTicks;
            run -= kLongRestTicks;
          } else {
            put(uint32_t(run) & 0xFF);
            pos += run;
            run = 0;
          }
        }
        if (run > 0) {
          put(uint32_t(run + 1) * 8);
          pos += run;
        }
        break;
      }
      case kSccTickVolume:
        put(uint32_t(registers.volume[channel]) * 16 + 0x04);
        ++pos;
        break;
      case kSccTickFull: {
        const int32_t period = period_at(registers, channel);
        // Bits 8-11 of the period go to the high nibble: period 0x234 at volume 15 is written 26
        // 34 0F.
        const uint32_t high = uint32_t(period >> 4) & 0xF0;
        const bool sample_start = command == kSccSampleStart;
        put(high | (sample_start ? 0x0E : 0x06));
        put(uint32_t(period) & 0xFF);
        put(registers.volume[channel]);
        if (sample_start) {
          const SccSampleTick& sample = ticks.scc_sample_tick_log.at(tick, channel);
          const int index = scc_speed_index(ticks.scc_channel_log.at(tick, channel).wave_speed);
          // The field has three bits, so indexes 1 to 8 become 0 to 7, and index 0 shares the
          // value of index 1.
          const uint32_t speed = index > 0 ? uint32_t(index - 1) : 0;
          put(speed + 8 * (sample.state & 15u) + (sample.kind > 1 ? 0x80u : 0u));
        }
        ++pos;
        break;
      }
      case kSccTickDelta: {
        const int32_t d = deltas.period_delta.at(tick, channel);
        const int32_t e = deltas.volume_delta.at(tick, channel);
        // The remembered change moves only when an explicit one is written: changes of 5, 5, -5,
        // -5 give fields 2, 3, 1, 1. Rests and full codes leave it alone.
        uint32_t f = 2;
        if (d == 0) {
          f = 0;
        } else if (d == remembered_delta) {
          f = 3;
        } else if (d == -remembered_delta) {
          f = 1;
        } else {
          remembered_delta = d;
        }
        // Volume steps of 1 and -1 fit in the code itself, others add a byte after the period's. A
        // new period change of 5 with volume -1 is written E2 05.
        const uint32_t v = e == 0 ? 0 : e == 1 ? 1 : e == -1 ? 3 : 2;
        put(f * 16 + v * 64 + 2);
        if (f == 2) put(uint32_t(d) & 0xFF);
        if (v == 2) put(uint32_t(e) & 0xFF);
        ++pos;
        break;
      }
    }
  }
  return fits;
}

}  // namespace

Status encode_scc_segment(const SnapshotTables& ticks, const SccDeltas& deltas,
                          const Segment& segment, SccEncoderWork& work, PartBytes& part) {
  const auto where = [&] {
    return "SCC stream: the part of channel " + std::to_string(segment.channel) + " at tick " +
           std::to_string(segment.first_tick);
  };
  // Must come before the loop below, which would otherwise write past the end of work.items.
  if (Status fits = check_segment_fits(where(), segment); !fits.is_ok()) return fits;
  for (int32_t i = 0; i < segment.length; ++i) {
    work.items[std::size_t(i)] =
        scc_tick_item(ticks, deltas, segment.channel, uint32_t(segment.first_tick + i));
  }
  // The work arrays are reused from segment to segment, and push appends, so the old length has to
  // be cleared.
  work.first_pass.length = 0;
  if (!write_first_pass(ticks, deltas, segment, work.items, work.first_pass)) {
    return Status::fail(where() + " exceeds " + std::to_string(kSegmentByteLimit) + " bytes");
  }
  Status folded = fold_delta_repeats(work.first_pass.view(), scc_code_shape, part);
  if (!folded.is_ok()) return Status::fail(where() + ": " + folded.message());
  return Status::ok();
}

}  // namespace convzbl
