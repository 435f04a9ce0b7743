// The listening outputs on a busy ten-minute frame sequence (36,000 ticks at 60 Hz): every SCC
// channel changes its period, volume and waveform and every AY channel its period and volume
// each tick, with noise, an envelope restarted every quarter second and a loop at the middle.
// VGM writing is the register diff; WAV rendering runs both chip models at 44,100 Hz, so its
// time per second of music is the figure that matters.

#include <benchmark/benchmark.h>

#include "export/vgm_writer.h"
#include "export/wav_writer.h"
#include "support/frame_script.h"

namespace convzbl {
namespace {

constexpr int kTicks = 36000;

const ChipFrames& busy_frames() {
  static const ChipFrames frames = [] {
    testing::FrameScript script;
    for (int tick = 0; tick < kTicks; ++tick) {
      if (tick == kTicks / 2) script.loop_here();
      testing::Wave wave{};
      for (int i = 0; i < 32; ++i) wave[i] = static_cast<int8_t>((i * 8 + tick) & 0xFF);
      for (int channel = 0; channel < 5; ++channel) {
        script.scc_tone(channel, static_cast<uint16_t>(100 + (tick * 7 + channel * 50) % 900),
                        static_cast<uint8_t>(tick % 16), wave);
      }
      for (int channel = 0; channel < 3; ++channel) {
        script.ay_tone(channel, static_cast<uint16_t>(60 + (tick * 3 + channel * 90) % 1500),
                       static_cast<uint8_t>((tick + channel) % 16));
      }
      script.ay_mix(1, true, true).ay_noise(static_cast<uint8_t>(tick % 32));
      if (tick % 15 == 0) script.ay_envelope(static_cast<uint16_t>(200 + tick % 300), 14);
      script.ay_volume(2, 16).hold(1);
    }
    return script.frames();
  }();
  return frames;
}

void BM_WriteVgm(benchmark::State& state) {
  const ChipFrames& frames = busy_frames();
  size_t size = 0;
  for (auto _ : state) {
    const auto bytes = write_vgm(frames, FrameRate::hz60, "Busy");
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(kTicks),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WriteVgm)->Unit(benchmark::kMillisecond);

// 15 minutes of audio: the whole sequence, then its second half once more.
void BM_WriteWav(benchmark::State& state) {
  const ChipFrames& frames = busy_frames();
  size_t size = 0;
  for (auto _ : state) {
    const auto bytes = write_wav(frames, FrameRate::hz60);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
  state.counters["audio_s/s"] = benchmark::Counter(static_cast<double>(kTicks * 3 / 2) / 60,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WriteWav)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace convzbl

BENCHMARK_MAIN();
