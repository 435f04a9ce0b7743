/*
 * Turns an emulator's VGM log into one register snapshot per tick, and a WAV into mono samples.
 * For the log, the commands are first flattened into a list of time-stamped writes; gaps in that
 * list mark bursts, the first large burst fixes tick 0, and the burst times refine the tick
 * period. Only then are the writes replayed in order through one running ChipFrame, copied after
 * each tick. The WAV reader is independent and shares just the little-endian helper.
 */
#include "support/emulator_recording.h"

#include <algorithm>
#include <cmath>

namespace convzbl::testing {

namespace {

// Little-endian. A field that runs past the end reads as 0, and the top byte is widened before its
// shift because it could overflow a signed int.
uint32_t u32(const std::vector<uint8_t>& bytes, size_t at) {
  if (at + 4 > bytes.size()) return 0;
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

struct Write {
  uint64_t time;  // samples
  bool scc;
  uint8_t port, reg, value;
};

void apply(const Write& write, ChipFrame& chips) {
  if (!write.scc) {
    if (write.reg >= 14) return;
    chips.ay[write.reg] = write.value;
    // Set even when the value is unchanged, since any write to the shape register restarts the
    // envelope.
    if (write.reg == 13) chips.ay_shape_written = true;
    return;
  }
  switch (write.port) {
    case 0:  // the plain SCC's waveform port: channels 0-3, the fourth shared with the fifth
    case 4:
      // Register 70, for example, is byte 6 of channel 2's waveform.
      if (write.reg < 160) chips.scc.wave[write.reg / 32][write.reg % 32] = write.value;
      break;
    case 1:
      if (write.reg < 10) chips.scc.period[write.reg / 2][write.reg % 2] = write.value;
      break;
    case 2:
      if (write.reg < 5) chips.scc.volume[write.reg] = write.value;
      break;
    case 3:
      chips.scc.enable = write.value;
      break;
    default:
      break;
  }
}

}  // namespace

RecordedTicks recorded_ticks(const std::vector<uint8_t>& vgm, int nominal_hz) {
  RecordedTicks result;
  if (vgm.size() < 0x40 || vgm[0] != 'V' || vgm[1] != 'g' || vgm[2] != 'm') {
    result.error = "not a VGM file";
    return result;
  }
  const uint32_t data_offset = u32(vgm, 0x34);
  // The offset counts from its own field, so 0x0C means 0x40, which is also the start when the
  // field is 0.
  size_t at = data_offset ? 0x34 + data_offset : 0x40;
  uint64_t time = 0;
  std::vector<Write> writes;
  while (at < vgm.size() && result.error.empty()) {
    const uint8_t command = vgm[at];
    if (command == 0x66) break;
    // A command cut off by the end of the file fails its length test and ends in the error branch;
    // writes gathered before it are still turned into frames.
    if (command == 0x61 && at + 3 <= vgm.size()) {
      time += vgm[at + 1] | vgm[at + 2] << 8;
      at += 3;
    } else if (command == 0x62) {
      time += 735;
      ++at;
    } else if (command == 0x63) {
      time += 882;
      ++at;
    } else if (command >= 0x70 && command <= 0x7F) {
      // 0x70 waits 1 sample, 0x7F waits 16.
      time += command - 0x6F;
      ++at;
    } else if (command == 0xA0 && at + 3 <= vgm.size()) {
      writes.push_back({time, false, 0, vgm[at + 1], vgm[at + 2]});
      at += 3;
    } else if (command == 0xD2 && at + 4 <= vgm.size()) {
      writes.push_back({time, true, vgm[at + 1], vgm[at + 2], vgm[at + 3]});
      at += 4;
    } else {
      result.error = "unknown VGM command " + std::to_string(command);
    }
  }
  if (writes.empty()) {
    if (result.error.empty()) result.error = "the log holds no register write";
    return result;
  }

  // Bursts: a write more than a quarter period after the one before starts a new one.
  const double machine_clock = 3579545.0;
  // 228 clocks a line times the lines of a frame: about 879.2 samples for 50 Hz, 735.95 for any
  // other argument.
  double period = 44100.0 * 228 * (nominal_hz == 50 ? 313 : 262) / machine_clock;
  // The BIOS and the loader's search for the SCC+ write a few registers at boot; the
  // routine's first tick writes every register it drives, so playback starts at the first
  // burst of many writes.
  constexpr size_t kFirstTickWrites = 20;
  // Reads `writes` and `period` by reference, so both passes that use it must run before the fit
  // changes the period.
  const auto starts_burst = [&](size_t i) {
    return i == 0 || double(writes[i].time - writes[i - 1].time) > period / 4;
  };
  std::vector<size_t> bursts;  // index of each burst's first write
  for (size_t i = 0; i < writes.size(); ++i) {
    if (starts_burst(i)) bursts.push_back(i);
  }
  // An end marker, so the last burst's size is also a difference of neighbours.
  bursts.push_back(writes.size());
  size_t first_tick = 0;
  while (first_tick + 1 < bursts.size() &&
         bursts[first_tick + 1] - bursts[first_tick] < kFirstTickWrites) {
    ++first_tick;
  }
  if (first_tick + 1 == bursts.size()) {
    result.error = "no burst of writes looks like a first tick";
    return result;
  }
  writes.erase(writes.begin(), writes.begin() + long(bursts[first_tick]));
  std::vector<double> burst_starts;
  for (size_t i = 0; i < writes.size(); ++i) {
    if (starts_burst(i)) burst_starts.push_back(double(writes[i].time));
  }
  // Least squares over (tick number, start) refines the period; each burst's tick number is
  // taken with the period so far, so an error cannot pile up over a long song.
  const double first = burst_starts.front();
  for (int round = 0; round < 3; ++round) {
    double sum_kk = 0, sum_kt = 0;
    for (double start : burst_starts) {
      // A burst 7360 samples in gives 7360 / 735.95, so tick 10; ticks without writes leave a gap
      // in the numbers and do not shift later ones.
      const double k = std::round((start - first) / period);
      sum_kk += k * k;
      sum_kt += k * (start - first);
    }
    // With a single burst the sum is 0 and the nominal period stands.
    if (sum_kk > 0) period = sum_kt / sum_kk;
  }
  result.first_write = first;
  result.tick_samples = period;

  ChipFrame chips{};
  size_t next = 0;
  const size_t ticks = size_t(std::round((double(writes.back().time) - first) / period)) + 1;
  for (size_t k = 0; k < ticks; ++k) {
    chips.ay_shape_written = false;
    // The boundary lies halfway between ticks, so a burst slightly early or late still lands in
    // its own tick.
    const double end = first + (double(k) + 0.5) * period;
    while (next < writes.size() && double(writes[next].time) < end) apply(writes[next++], chips);
    // Registers carry over, so a tick without writes repeats the previous state with the shape
    // flag cleared.
    result.frames.push_back(chips);
  }
  return result;
}

std::vector<int16_t> wav_mono(const std::vector<uint8_t>& wav, uint32_t& rate) {
  std::vector<int16_t> samples;
  rate = 0;
  if (wav.size() < 12 || wav[0] != 'R' || wav[8] != 'W') return samples;
  uint16_t channels = 1, bits = 16;
  size_t at = 12;
  while (at + 8 <= wav.size()) {
    const uint32_t size = u32(wav, at + 4);
    const std::string id(wav.begin() + long(at), wav.begin() + long(at) + 4);
    if (id == "fmt ") {
      channels = uint16_t(wav[at + 10] | wav[at + 11] << 8);
      rate = u32(wav, at + 12);
      bits = uint16_t(wav[at + 22] | wav[at + 23] << 8);
    } else if (id == "data" && bits == 16 && channels > 0) {
      // Clipped to the file, as the declared size may exceed what is there.
      const size_t end = std::min(wav.size(), at + 8 + size);
      for (size_t frame = at + 8; frame + 2 * channels <= end; frame += 2 * channels) {
        int sum = 0;
        for (uint16_t c = 0; c < channels; ++c) {
          sum += int16_t(wav[frame + 2 * c] | wav[frame + 2 * c + 1] << 8);
        }
        samples.push_back(int16_t(sum / channels));
      }
      return samples;
    }
    // Chunks are padded to even length: a size of 5 advances 14 bytes.
    at += 8 + size + (size & 1);
  }
  return samples;
}

}  // namespace convzbl::testing
