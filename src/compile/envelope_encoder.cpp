/*
 * Turns the register snapshots of one segment into the bytes of an envelope part. Each tick is
 * first classed as rest, full or delta; a first pass writes codes for these classes, and
 * fold_delta_repeats then shortens the delta runs into the final part. The length and shape rules
 * here describe the same codes to the tail sharing and the repeat pass, so a change of code layout
 * has to reach all of them. Registers and deltas must already be prepared when encoding starts.
 */
#include "compile/envelope_encoder.h"

#include <array>
#include <string>

#include "compile/psg_codes.h"

namespace convzbl {
namespace {

constexpr int kPeriodLowRegister = 11;
constexpr int kPeriodHighRegister = 12;
constexpr int kShapeRegister = 13;

// Tick codes of this stream.
enum TickCode : uint8_t { kRest = 0, kFull = 1, kDelta = 2 };

// Full code pieces: the base, the shape write and the period that follows.
constexpr uint8_t kFullCode = 0x06;
constexpr uint8_t kFullShapeBit = 0x10;
constexpr uint8_t kFullPeriodBit = 0x08;

// The kind adds 4 for a set value, 2 for a shape write and 1 for a period change. Only kinds 1 and
// 3 can be delta codes, and only while the delta fits a signed byte: a shape write with delta 5 is
// kDelta, with delta 200 it is kFull.
uint8_t classify(const PsgAuxFlags& flags, int32_t delta) {
  const int kind =
      (flags.am_value_set ? 4 : 0) + (flags.shape_written ? 2 : 0) + (delta != 0 ? 1 : 0);
  if (kind == 0) return kRest;
  if (kind == 1 || kind == 3) return (delta >= -127 && delta <= 127) ? kDelta : kFull;
  return kFull;
}

std::string segment_name(const Segment& segment) {
  return "PSG envelope stream: the part at tick " + std::to_string(segment.first_tick);
}

}  // namespace

bool envelope_cut(const SnapshotTables& ticks, uint32_t tick) {
  const PsgAuxFlags& f = ticks.psg_aux_flags_log.at(tick, 0);
  return f.am_macro_set || f.am_value_set;
}

int envelope_code_length(uint8_t b) {
  if ((b & 3) == 0) return b == 0x04 ? 2 : 1;
  if ((b & 7) == 6) return (b & 0x08) ? 3 : 1;
  // 0x02 has the low bits of a delta code, and the formula below would count it as 1 byte, losing
  // its count operand.
  if (b == kRepeatCode) return 2;
  return 1 + (((b >> 4) & 3) == 2 ? 1 : 0) + (((b >> 6) & 3) == 3 ? 1 : 0);
}

CodeShape envelope_code_shape(uint8_t b) {
  if ((b & 7) == kDeltaCodeBits) {
    // A shape write must not be folded, since the repeats would stand for ticks without one. 0xE2
    // has F = 2 and V = 3: three bytes, not repeatable.
    const int shape_field = (b >> 6) & 3;
    return delta_code_shape(b, shape_field == 3 ? 1 : 0, shape_field == 0);
  }
  CodeShape shape;
  shape.length = envelope_code_length(b);
  return shape;
}

Status encode_envelope_segment(const SnapshotTables& ticks, const EnvelopeDeltas& deltas,
                               const Segment& segment, PartBytes& part) {
  const auto where = [&] { return segment_name(segment); };
  // Has to precede the filling of items, which has room for kSegmentTickLimit ticks only.
  if (Status fits = check_segment_fits(where, segment); !fits.is_ok()) return fits;
  const uint32_t first = uint32_t(segment.first_tick);
  const int32_t length = segment.length;

  std::array<uint8_t, kSegmentTickLimit> items;
  for (int32_t i = 0; i < length; ++i) {
    items[i] =
        classify(ticks.psg_aux_flags_log.at(first + i, 0), deltas.envelope_delta.at(first + i));
  }

  PartBytes first_pass;
  int32_t remembered = 0;
  int32_t pos = 0;
  bool fits = true;
  while (pos < length && fits) {
    const uint32_t t = first + pos;
    const uint8_t* regs = ticks.psg_registers_log.at(t).bank[0];
    const PsgAuxFlags& flags = ticks.psg_aux_flags_log.at(t, 0);
    const int32_t delta = deltas.envelope_delta.at(t);
    switch (items[pos]) {
      case kRest: {
        int32_t n = 1;
        while (pos + n < length && items[pos + n] == kRest) ++n;
        fits = append_rest_run(kQuarterRestForm, n, first_pass);
        pos += n;
        break;
      }
      case kFull: {
        uint8_t code = kFullCode;
        int shape = 0;
        if (flags.shape_written) {
          code |= kFullShapeBit;
          shape = regs[kShapeRegister] & 7;
        }
        // A set value writes the period even when it did not change, so such a tick carries its
        // period whatever came before.
        const bool with_period = delta != 0 || flags.am_value_set;
        if (with_period) code |= kFullPeriodBit;
        // The shape goes into bits 5-7: shape 5 with a period gives 5 x 32 + 0x1E = 0xBE.
        fits = first_pass.push(uint8_t(shape * 32 + code));
        if (with_period) {
          fits = fits && first_pass.push(regs[kPeriodLowRegister]) &&
                 first_pass.push(regs[kPeriodHighRegister]);
        }
        ++pos;
        break;
      }
      case kDelta: {
        const int f = period_delta_field(delta, remembered);
        int v = 0;
        if (flags.shape_written) {
          // The tick before may belong to another segment, and tick 0 compares with shape 0. An
          // equal shape needs no operand (V = 1); a different one is sent as a byte (V = 3).
          const uint8_t previous_shape =
              t == 0 ? 0 : ticks.psg_registers_log.at(t - 1).bank[0][kShapeRegister];
          v = regs[kShapeRegister] == previous_shape ? 1 : 3;
        }
        fits = first_pass.push(uint8_t(f * 16 + v * 64 + kDeltaCodeBits));
        // The low byte is the delta in two's complement, -3 being 0xFD; classify has kept larger
        // deltas out of this case.
        if (f == 2) fits = fits && first_pass.push(uint8_t(delta & 0xFF));
        if (v == 3) fits = fits && first_pass.push(regs[kShapeRegister]);
        ++pos;
        break;
      }
    }
  }
  if (!fits) {
    return Status::fail(segment_name(segment) + " exceeds " + std::to_string(kSegmentByteLimit) +
                        " bytes");
  }

  // The fold appends, so whatever the caller left in part is dropped first.
  part.length = 0;
  Status folded = fold_delta_repeats(first_pass.view(), envelope_code_shape, part);
  if (!folded.is_ok()) return Status::fail(segment_name(segment) + ": " + folded.message());
  return Status::ok();
}

}  // namespace convzbl
