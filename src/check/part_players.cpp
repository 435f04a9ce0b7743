#include "check/part_players.h"

#include <string>

namespace convzbl {

namespace {

// Zero-tick codes (sample commands, mixer codes, markers) before one tick's code. The
// encoders write at most three; more means the bytes are not a part.
constexpr int kMaxPrefixes = 8;

Status too_many_prefixes(const CodeStream& codes) {
  return Status::fail("Too many zero-tick codes before " + hex_address(codes.code_address()));
}

// A rest of n ticks: this one and n - 1 more. The two-byte form's count 0 means 256.
Status start_rest(CodeStream& codes, bool counted, uint32_t short_ticks, PendingTicks& pending) {
  uint32_t n = short_ticks;
  if (counted) {
    uint8_t count = 0;
    Status status = codes.operand(count);
    if (!status.is_ok()) return status;
    n = count == 0 ? 256 : count;
  }
  pending.rest = n - 1;
  return Status::ok();
}

// Reads the operands of delta code b: d when F = 2, then e (V = 2) or the shape (V = 3 in
// the envelope stream).
Status read_delta(CodeStream& codes, uint8_t b, bool envelope, DeltaCode& code, int8_t& d) {
  code.f = (b >> 4) & 3;
  code.v = (b >> 6) & 3;
  Status status = Status::ok();
  uint8_t byte = 0;
  if (code.f == 2) {
    status = codes.operand(byte);
    d = int8_t(byte);
  }
  if (status.is_ok() && envelope && code.v == 2) {
    return Status::fail("Envelope delta code with volume field at " +
                        hex_address(codes.code_address()));
  }
  if (status.is_ok() && !envelope && code.v == 2) {
    status = codes.operand(byte);
    code.e = int8_t(byte);
  }
  if (status.is_ok() && envelope && code.v == 3) status = codes.operand(code.shape);
  return status;
}

void apply_period(uint8_t f, int8_t d, int32_t& period, int32_t& remembered) {
  if (f == 1) period -= remembered;
  if (f == 2) {
    remembered = d;
    period += d;
  }
  if (f == 3) period += remembered;
}

void apply_volume(const DeltaCode& code, int32_t& volume) {
  if (code.v == 1) volume += 1;
  if (code.v == 2) volume += code.e;
  if (code.v == 3) volume -= 1;
}

// The form that repeats a delta code: an explicit delta becomes "add the remembered one".
DeltaCode repeat_form_of(DeltaCode code) {
  if (code.f == 2) code.f = 3;
  return code;
}

// 0x02 n: the repeat form again in this tick and n - 1 more.
Status start_repeat(CodeStream& codes, PendingTicks& pending) {
  uint8_t n = 0;
  Status status = codes.operand(n);
  if (status.is_ok() && n == 0) {
    status = Status::fail("Repeat count 0 at " + hex_address(codes.code_address()));
  }
  if (status.is_ok()) pending.repeat = n - 1u;
  return status;
}

uint8_t speed_mask_of_index(int index) {
  return index <= 0 ? 0 : uint8_t(1u << (index - 1));
}

// The SCC and tone players share their period and volume codes: period, volume, remembered,
// repeat_form and pending of either are used the same way.
template <typename Player>
void apply_delta(Player& p, const DeltaCode& code, int8_t d) {
  apply_period(code.f, d, p.period, p.remembered);
  apply_volume(code, p.volume);
}

// A tick that an earlier rest or repeat run still covers: true when it was one.
template <typename Player>
bool pending_tick(Player& p) {
  if (p.pending.rest > 0) {
    --p.pending.rest;
    return true;
  }
  if (p.pending.repeat > 0) {
    --p.pending.repeat;
    apply_delta(p, p.repeat_form, 0);
    return true;
  }
  return false;
}

// Code b with b AND 7 = 2: 0x02 starts a repeat run, any other is a delta code, whose bit 3
// asks for the same change in the next tick too.
template <typename Player>
Status period_volume_delta(CodeStream& codes, uint8_t b, Player& p) {
  if (b == 0x02) {
    Status status = start_repeat(codes, p.pending);
    if (status.is_ok()) apply_delta(p, p.repeat_form, 0);
    return status;
  }
  DeltaCode code;
  int8_t d = 0;
  Status status = read_delta(codes, b, false, code, d);
  if (!status.is_ok()) return status;
  apply_delta(p, code, d);
  p.repeat_form = repeat_form_of(code);
  if (b & 8) p.pending.repeat = 1;
  return Status::ok();
}

}  // namespace

Status SccChannelPlayer::tick(CodeStream& codes) {
  if (pending_tick(*this)) return Status::ok();
  for (int prefixes = 0; prefixes <= kMaxPrefixes; ++prefixes) {
    uint8_t b = 0;
    Status status = codes.code_start(b);
    if (!status.is_ok()) return status;
    switch (b & 7) {
      case 0:
        return start_rest(codes, b == 0x08, (b >> 3) - 1u, pending);
      case 4:
        if ((b & 8) == 0) {
          volume = b >> 4;
          return Status::ok();
        }
        if (b == 0x0C) sample.playing = false;
        if (b >= 0x2C) sample.speed_mask = speed_mask_of_index((b >> 4) - 2);
        continue;  // 0x1C (kind 2 became 1) changes nothing the routine plays from here
      case 6: {
        uint8_t low = 0, v = 0, x = 0;
        status = codes.operand(low);
        if (status.is_ok()) status = codes.operand(v);
        if (status.is_ok() && (b & 8)) status = codes.operand(x);
        if (!status.is_ok()) return status;
        period = ((b >> 4) << 8) | low;
        volume = v;
        if (b & 8) {
          sample = SamplePlayback{};
          sample.playing = true;
          sample.just_started = true;
          sample.number = (x >> 3) & 15;
          sample.speed_mask = uint8_t(1u << (x & 7));
        }
        return Status::ok();
      }
      case 2:
        return period_volume_delta(codes, b, *this);
      default:
        return Status::fail("Unknown code at " + hex_address(codes.code_address()));
    }
  }
  return too_many_prefixes(codes);
}

Status missing_sample_file(int number) {
  return Status::fail("Sample " + std::to_string(number) +
                      " is played but its sample file is missing");
}

Status play_sample_frame(SamplePlayback& sample, const std::array<SampleFile, 16>& files,
                         uint8_t tick_phase) {
  if (!sample.playing) return Status::ok();
  const SampleFile& file = files[sample.number];
  if (!file) return missing_sample_file(sample.number);
  if (sample.just_started) {
    sample.just_started = false;
  } else if ((tick_phase & sample.speed_mask) == 0) {
    return Status::ok();
  }
  // Past the file's end the routine reads nothing the file holds: zeros.
  const auto byte = [&file](uint32_t at) -> uint8_t {
    return at < file->size() ? (*file)[at] : uint8_t(0);
  };
  const auto word = [&byte](uint32_t at) { return uint32_t(byte(at) | (byte(at + 1) << 8)); };
  const uint32_t q = sample.pos;
  uint32_t w = word(q);
  uint32_t pos = q + 2;
  if ((w & 0xC000) == 0xC000) {
    sample.playing = false;
    return Status::ok();
  }
  if (w & 0x8000) {
    pos = (q + word(q + 2)) & 0xFFFF;
    pos += 2;  // the word there is the frame's rate word
  }
  for (uint32_t i = 0; i < 32; ++i) sample.frame[i] = byte(pos + i);
  sample.pos = pos + 32;
  return Status::ok();
}

Status ToneChannelPlayer::tick(CodeStream& codes) {
  if (pending_tick(*this)) return Status::ok();
  for (int prefixes = 0; prefixes <= kMaxPrefixes; ++prefixes) {
    uint8_t b = 0;
    Status status = codes.code_start(b);
    if (!status.is_ok()) return status;
    switch (b & 7) {
      case 0:
        return start_rest(codes, b == 0x08, (b >> 3) - 1u, pending);
      case 4:
        volume = b >> 3;
        return Status::ok();
      case 6: {
        if (b & 8) {
          const uint8_t x = b >> 4;
          mixer = uint8_t(((x & 1) ? 0 : 1) | ((x & 8) ? 0 : 2));
          continue;
        }
        uint8_t low = 0, v = 0;
        status = codes.operand(low);
        if (status.is_ok()) status = codes.operand(v);
        if (!status.is_ok()) return status;
        period = ((b >> 4) << 8) | low;
        volume = v;
        return Status::ok();
      }
      case 2:
        return period_volume_delta(codes, b, *this);
      default:
        return Status::fail("Unknown code at " + hex_address(codes.code_address()));
    }
  }
  return too_many_prefixes(codes);
}

Status NoisePlayer::tick(CodeStream& codes) {
  marker = 0;
  if (pending.rest > 0) {
    --pending.rest;
    return Status::ok();
  }
  for (int prefixes = 0; prefixes <= kMaxPrefixes; ++prefixes) {
    uint8_t b = 0;
    Status status = codes.code_start(b);
    if (!status.is_ok()) return status;
    if ((b & 3) == 0) return start_rest(codes, b == 0x04, (b >> 2) - 1u, pending);
    if ((b & 7) == 2) {
      period = b >> 3;
      return Status::ok();
    }
    marker = b >> 3;  // (b & 7) == 6: a marker before the tick's code
  }
  return too_many_prefixes(codes);
}

Status EnvelopePlayer::tick(CodeStream& codes) {
  shape_written = false;
  const auto apply = [this](const DeltaCode& code, int8_t d) {
    apply_period(code.f, d, period, remembered);
    if (code.v == 3) shape = code.shape;
    if (code.v != 0) shape_written = true;
  };
  if (pending.rest > 0) {
    --pending.rest;
    return Status::ok();
  }
  if (pending.repeat > 0) {
    --pending.repeat;
    apply(repeat_form, 0);
    return Status::ok();
  }
  uint8_t b = 0;
  Status status = codes.code_start(b);
  if (!status.is_ok()) return status;
  if ((b & 3) == 0) return start_rest(codes, b == 0x04, (b >> 2) - 1u, pending);
  if ((b & 7) == 6) {
    if (b & 0x10) {
      shape = b >> 5;
      shape_written = true;
    }
    if (b & 8) {
      uint8_t low = 0, high = 0;
      status = codes.operand(low);
      if (status.is_ok()) status = codes.operand(high);
      period = low | (high << 8);
    }
    return status;
  }
  if (b == 0x02) {
    status = start_repeat(codes, pending);
    if (status.is_ok()) apply(repeat_form, 0);
    return status;
  }
  DeltaCode code;
  int8_t d = 0;
  status = read_delta(codes, b, true, code, d);
  if (!status.is_ok()) return status;
  apply(code, d);
  repeat_form = repeat_form_of(code);
  if (b & 8) pending.repeat = 1;
  return Status::ok();
}

}  // namespace convzbl
