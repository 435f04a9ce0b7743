/*
 * Turns one segment of a tone channel into the bytes of a part. Each tick is first classed as
 * rest, volume only, full or delta, with an extra bit for a mixer change. The codes of these items
 * go into a local buffer, from which fold_delta_repeats fills the caller's part. The snapshots
 * must have been through prepare_tone_stream, whose deltas and mixer changes decide the items. The
 * length and shape functions decode the same first bytes the encoder writes, so a change of code
 * layout concerns both.
 */
#include "compile/tone_encoder.h"

#include <array>
#include <string>

#include "compile/psg_codes.h"

namespace convzbl {
namespace {

// Tick item: bits 0-1 the tick code, bit 2 the mixer changes first.
enum TickCode : uint8_t { kRest = 0, kVolumeOnly = 1, kFull = 2, kDelta = 3 };
constexpr uint8_t kMixerChangeBit = 4;
// Has to equal the value prepare_tone_stream stores for a tick without a mixer change.
constexpr uint8_t kNoMixerChange = 0xFF;

// The range is symmetric, so the negation of a remembered delta fits as well. A change of 128
// either way takes a full code.
bool fits_delta(int32_t d) {
  return d >= -127 && d <= 127;
}

uint8_t classify(const PsgTickFlagBits& flags, const PsgToneTick& channel, int32_t period_delta,
                 int32_t volume_delta) {
  // A period and volume change without a note gives 3, a delta code if the period change is small
  // enough. A note on an unchanged period (4 or 6) still gets the full code, unless channel.note
  // is 0.
  const int kind =
      (flags.note_taken ? 4 : 0) + (volume_delta != 0 ? 2 : 0) + (period_delta != 0 ? 1 : 0);
  switch (kind) {
    case 0:
      return kRest;
    case 1:
    case 3:
      return fits_delta(period_delta) ? kDelta : kFull;
    case 2:
      return kVolumeOnly;
    case 4:
    case 6:
      return channel.note != 0 ? kFull : kVolumeOnly;
    default:
      return kFull;
  }
}

// x x 16 + 0x0E, x bit 0 = tone off and bit 3 = noise off, for mixer mode m.
uint8_t mixer_code(uint8_t m) {
  // Mode bit 0 is tone on and bit 1 noise on. Bit 1 moves to bit 3, and the XOR with 9 turns both
  // into off bits: mode 1 gives x = 8 and the code 0x8E.
  const int x = ((m & 1) | ((m & 2) << 2)) ^ 9;
  return uint8_t(x * 16 + 0x0E);
}

uint8_t delta_volume_field(int32_t e) {
  if (e == 0) return 0;
  if (e == 1) return 1;
  if (e == -1) return 3;
  return 2;
}

std::string segment_name(const Segment& segment) {
  return "PSG tone stream: the part of channel " + std::to_string(segment.channel) + " at tick " +
         std::to_string(segment.first_tick);
}

Status too_long(const Segment& segment) {
  return Status::fail(segment_name(segment) + " exceeds " + std::to_string(kSegmentByteLimit) +
                      " bytes");
}

int32_t logged_period(const SnapshotTables& ticks, int k, uint32_t t) {
  const uint8_t* regs = ticks.psg_registers_log.at(t).bank[0];
  return regs[2 * k] + 256 * regs[2 * k + 1];
}

// The period the replay routine holds when the segment starting at `first` begins. A segment
// with tone carries every change of its period, one without tone carries none, so this is the
// period on which the channel's last segment with tone ended, or 0 before its first one.
int32_t held_period_before(const SnapshotTables& ticks, int k, uint32_t first) {
  // Needs first >= 1; the caller handles tick 0 before calling.
  uint32_t segment_end = first - 1;
  // The tone test precedes the cut test because tick t belongs to the segment it starts. With
  // first = 10, a cut at 6 and tone only at tick 4, segment_end becomes 5 and the period of tick 5
  // is returned.
  for (uint32_t t = first; t-- > 0;) {
    if (ticks.psg_channel_log.at(t, k).mixer_mode & 1) return logged_period(ticks, k, segment_end);
    if (ticks.position_start_log.at(t) || tone_cut(ticks, k, t)) segment_end = t - 1;
  }
  return 0;
}

}  // namespace

bool tone_cut(const SnapshotTables& ticks, int channel, uint32_t tick) {
  const PsgTickFlagBits& f = ticks.psg_tick_flags_log.at(tick, channel);
  return f.ins_macro_restarted || f.note_taken || f.arp_restarted || f.bend_restarted ||
         f.vol_macro_restarted || f.slide_set;
}

int tone_code_length(uint8_t b) {
  switch (b & 7) {
    case 0:
      // The shortest short rest is 2 x 8 = 0x10, which leaves 0x08 free for the long form.
      return b == 0x08 ? 2 : 1;
    case 2:
      if (b == kRepeatCode) return 2;
      return 1 + (((b >> 4) & 3) == 2 ? 1 : 0) + (((b >> 6) & 3) == 2 ? 1 : 0);
    case 6:
      // Bit 3 tells the one-byte mixer prefix from the three-byte full code.
      return (b & 0x08) ? 1 : 3;
    default:
      return 1;
  }
}

CodeShape tone_code_shape(uint8_t b) {
  if ((b & 7) == kDeltaCodeBits) {
    const bool explicit_volume = ((b >> 6) & 3) == 2;
    return delta_code_shape(b, explicit_volume ? 1 : 0, !explicit_volume);
  }
  CodeShape shape;
  shape.length = tone_code_length(b);
  return shape;
}

Status encode_tone_segment(const SnapshotTables& ticks, const ToneDeltas& deltas,
                           const Segment& segment, PartBytes& part) {
  const auto where = [&] { return segment_name(segment); };
  // Must come first, as items below has room for kSegmentTickLimit ticks only.
  if (Status fits = check_segment_fits(where, segment); !fits.is_ok()) return fits;
  const int k = segment.channel;
  const uint32_t first = uint32_t(segment.first_tick);
  const int32_t length = segment.length;

  // A segment in which the tone never sounds only carries volume and mixer changes.
  bool tone_heard = false;
  for (int32_t i = 0; i < length && !tone_heard; ++i) {
    tone_heard = (ticks.psg_channel_log.at(first + i, k).mixer_mode & 1) != 0;
  }
  // The deltas start from the period of the tick before. Where segments without tone moved
  // that period without writing it, the first tick gives the whole period instead.
  const bool period_known =
      !tone_heard || first == 0 ||
      held_period_before(ticks, k, first) == logged_period(ticks, k, first - 1);
  std::array<uint8_t, kSegmentTickLimit> items;
  for (int32_t i = 0; i < length; ++i) {
    const uint32_t t = first + i;
    const int32_t volume_delta = deltas.volume_delta.at(t, k);
    uint8_t item = 0;
    if (tone_heard) {
      item = classify(ticks.psg_tick_flags_log.at(t, k), ticks.psg_channel_log.at(t, k),
                      deltas.period_delta.at(t, k), volume_delta);
    } else {
      item = volume_delta != 0 ? kVolumeOnly : kRest;
    }
    // Replaces only the tick code; the mixer bit is added afterwards.
    if (i == 0 && !period_known) item = uint8_t((item & ~3) | kFull);
    if (deltas.mixer_change.at(t, k) != kNoMixerChange) item |= kMixerChangeBit;
    items[i] = item;
  }

  PartBytes first_pass;
  int32_t remembered = 0;
  int32_t pos = 0;
  bool fits = true;
  while (pos < length && fits) {
    const uint32_t t = first + pos;
    const uint8_t* regs = ticks.psg_registers_log.at(t).bank[0];
    const uint8_t volume = regs[8 + k];
    if (items[pos] & kMixerChangeBit) {
      fits = first_pass.push(mixer_code(deltas.mixer_change.at(t, k)));
    }
    switch (items[pos] & 3) {
      case kRest: {
        // The run compares whole items, so a resting tick with a mixer change ends it and gets its
        // prefix before its own rest code.
        int32_t n = 1;
        while (pos + n < length && items[pos + n] == 0) ++n;
        fits = fits && append_rest_run(kToneRestForm, n, first_pass);
        pos += n;
        break;
      }
      case kVolumeOnly:
        fits = fits && first_pass.push(uint8_t(volume * 8 + 0x04));
        ++pos;
        break;
      case kFull: {
        // Period 0x1AB with volume 12 becomes 0x16, 0xAB, 0x0C. The remembered delta is left as it
        // was.
        const int32_t period = regs[2 * k] + 256 * regs[2 * k + 1];
        fits = fits && first_pass.push(uint8_t(((period >> 4) & 0xF0) | 0x06)) &&
               first_pass.push(uint8_t(period & 0xFF)) && first_pass.push(volume);
        ++pos;
        break;
      }
      case kDelta: {
        const int32_t d = deltas.period_delta.at(t, k);
        const int32_t e = deltas.volume_delta.at(t, k);
        // Updates remembered, so it must run once per delta tick, in order. From 0, changes of 5,
        // -5 and 5 give the fields 2, 1 and 3.
        const int f = period_delta_field(d, remembered);
        const int v = delta_volume_field(e);
        // Delta items have a nonzero d, so f is never 0 and the byte cannot be a bare 0x02, the
        // repeat code.
        fits = fits && first_pass.push(uint8_t(f * 16 + v * 64 + kDeltaCodeBits));
        if (f == 2) fits = fits && first_pass.push(uint8_t(d & 0xFF));
        if (v == 2) fits = fits && first_pass.push(uint8_t(e & 0xFF));
        ++pos;
        break;
      }
    }
  }
  if (!fits) return too_long(segment);

  part.length = 0;
  Status folded = fold_delta_repeats(first_pass.view(), tone_code_shape, part);
  if (!folded.is_ok()) return Status::fail(segment_name(segment) + ": " + folded.message());
  return Status::ok();
}

}  // namespace convzbl
