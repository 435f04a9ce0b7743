// A sound-effect module: effect j of each chip is the byte table labelled nc (SCC) or ny
// (PSG) with j in two hex digits, read tick by tick up to its end mark.

#include <cstdio>
#include <string>

#include "check/module_decoder.h"

namespace convzbl {

namespace {

// Both values would otherwise be refused: 128 sets the control bit that SCC ticks reject, and 64
// puts 2 in the PSG envelope field. Each is accepted once per effect, so a second one fails as a
// malformed byte.
constexpr uint8_t kSccMarker = 128;
constexpr uint8_t kPsgMarker = 64;
constexpr uint8_t kPsgEnd = 16;
constexpr uint32_t kMaxEffectTicks = 1024;

std::string effect_label(const char* prefix, int j) {
  char text[8];
  std::snprintf(text, sizeof text, "%s%02X", prefix, j);
  return text;
}

Status too_long(const std::string& label) {
  return Status::fail("Effect " + label + " has no end mark within " +
                      std::to_string(kMaxEffectTicks) + " ticks");
}

// Keeps now and wave across ticks, so whatever a tick does not change carries over from the one
// before. Until the data brings a wave, ticks use 32 alternating 00h and FFh bytes.
Status decode_scc_effect(const ModuleMemory& memory, uint32_t at, const std::string& label,
                         WavePool& pool, Effect& effect) {
  EffectTick now;
  WaveBytes wave{};
  for (int i = 0; i < 32; ++i) wave[std::size_t(i)] = (i & 1) ? 0xFF : 0x00;
  now.wave = pool.insert(wave);
  bool marker_seen = false;
  // One pass more than the limit lets an effect of exactly 1024 ticks still reach its end mark; a
  // further tick there breaks out to the too_long failure.
  for (uint32_t tick = 0; tick <= kMaxEffectTicks; ++tick) {
    uint8_t first = 0, control = 0;
    Status status = memory.byte(at++, first);
    if (status.is_ok()) status = memory.byte(at++, control);
    if (!status.is_ok()) return status;
    // Must come before the bit 7 test, which would refuse the FFh control byte.
    if (first == 0xFF && control == 0xFF) return Status::ok();
    if (tick == kMaxEffectTicks) break;
    now.marker = false;
    if (control == kSccMarker && !marker_seen) {
      marker_seen = now.marker = true;
      status = memory.byte(at++, control);
      if (!status.is_ok()) return status;
    }
    if (control & 0x80) {
      return Status::fail("Effect " + label + ": control byte " + std::to_string(control) + " at " +
                          hex_address(at - 1));
    }
    // Wave and period change when their bit is clear, volume when its bit is set. Control 32h
    // after first byte 80h gives period 280h, takes the volume from the next byte and keeps the
    // wave.
    const bool wave_changed = (control & 0x10) == 0;
    const bool volume_changed = (control & 0x20) != 0;
    const bool period_changed = (control & 0x40) == 0;
    if (period_changed) {
      now.period = uint16_t(first | ((control & 15) << 8));
      if (volume_changed) status = memory.byte(at++, now.volume);
    } else if (volume_changed) {
      now.volume = first;
    }
    for (uint32_t b = 0; wave_changed && b < 32 && status.is_ok(); ++b) {
      status = memory.byte(at++, wave[b]);
    }
    if (!status.is_ok()) return status;
    if (wave_changed) now.wave = pool.insert(wave);
    effect.ticks.push_back(now);
  }
  return too_long(label);
}

Status decode_psg_effect(const ModuleMemory& memory, uint32_t at, const std::string& label,
                         Effect& effect) {
  EffectTick now;
  uint8_t regs[14] = {};
  bool marker_seen = false;
  for (uint32_t tick = 0; tick <= kMaxEffectTicks; ++tick) {
    uint8_t flags = 0;
    Status status = memory.byte(at++, flags);
    if (!status.is_ok()) return status;
    now.marker = false;
    if (flags == kPsgMarker && !marker_seen) {
      marker_seen = now.marker = true;
      status = memory.byte(at++, flags);
      if (!status.is_ok()) return status;
    }
    // 16 puts 2 in the noise field, so this return must precede the check that refuses that value.
    if (flags == kPsgEnd) return Status::ok();
    if (tick == kMaxEffectTicks) break;
    // After a failed read the later calls do nothing, so one status check after the whole group is
    // enough.
    const auto read = [&](int reg) {
      if (status.is_ok()) status = memory.byte(at++, regs[reg]);
    };
    if (flags & 1) read(10);
    // Tone 1 reads the low period byte, 3 reads both, and 2 turns the tone on with the period
    // kept. Flags 8Fh give tone 3, noise 1 and env 0, so registers 10, 4, 5 and 13 are read in
    // that order.
    const int tone = (flags >> 1) & 3, noise = (flags >> 3) & 3, env = (flags >> 5) & 3;
    if (noise == 2 || env == 2) {
      return Status::fail("Effect " + label + ": flag byte " + std::to_string(flags) + " at " +
                          hex_address(at - 1));
    }
    if (tone == 1 || tone == 3) read(4);
    if (tone == 3) read(5);
    if (noise == 3) read(6);
    if (env == 1 || env == 3) read(11);
    if (env == 3) read(12);
    if (flags & 0x80) read(13);
    if (!status.is_ok()) return status;
    now.volume = regs[10];
    now.tone_on = tone != 0;
    now.period = uint16_t(regs[4] | (regs[5] << 8));
    now.noise_on = noise != 0;
    now.noise_period = regs[6];
    now.envelope_period = uint16_t(regs[11] | (regs[12] << 8));
    now.shape = regs[13];
    // shape keeps its last value, so only this flag tells that the register was written in this
    // tick.
    now.shape_written = (flags & 0x80) != 0;
    effect.ticks.push_back(now);
  }
  return too_long(label);
}

}  // namespace

Status decode_effect_module(const ModuleImage& image, EffectStreams& effects) {
  if (image.module_name != "sfx0") {
    return Status::fail("Module " + image.module_name + " is not a sound-effect module");
  }
  effects = EffectStreams{};
  for (const bool scc : {true, false}) {
    for (int j = 0; j < 256; ++j) {
      const std::string label = effect_label(scc ? "nc" : "ny", j);
      const auto it = image.labels.find(label);
      // Numbering must have no gap: with nc00, nc01 and nc03 present, only the first two are
      // decoded.
      if (it == image.labels.end()) break;
      const ModuleMemory memory(image, it->second.file);
      Effect effect;
      const Status status =
          scc ? decode_scc_effect(memory, it->second.address, label, effects.waves, effect)
              : decode_psg_effect(memory, it->second.address, label, effect);
      if (!status.is_ok()) return status;
      (scc ? effects.scc : effects.psg).push_back(std::move(effect));
    }
  }
  return Status::ok();
}

}  // namespace convzbl
