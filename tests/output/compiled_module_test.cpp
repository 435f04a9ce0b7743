// A module written from streams that the stream compiler built out of generated ticks: the
// references the compiler makes (parts, tails entered in the middle, lists) must all meet
// labels the writer defines.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "compile/envelope_stream.h"
#include "compile/noise_stream.h"
#include "compile/part_dictionary.h"
#include "compile/scc_stream.h"
#include "compile/stream_deltas.h"
#include "compile/tone_stream.h"
#include "output/buffer_text.h"
#include "output/module_fixture.h"
#include "output/module_labels.h"
#include "output/song_module.h"
#include "support/snapshot_ticks.h"

namespace convzbl {
namespace {

// Divides evenly by the position length: 3000 / 250 gives 12 positions that cover every tick.
constexpr uint32_t kTicks = 3000;
constexpr int kPositionTicks = 250;

// Every record zero, then notes, periods and volumes that follow a few short motifs, so that
// segments repeat and share tails the way music does.
std::unique_ptr<SnapshotTables> generated_ticks(uint32_t seed) {
  // The standard fixes the output of mt19937, and the code takes plain remainders instead of
  // library distributions, whose results may differ between implementations. A seed therefore
  // gives the same ticks everywhere.
  std::mt19937 random(seed);
  auto ticks = std::make_unique<SnapshotTables>(kTicks);
  ticks->tick_count = kTicks;
  const int motif_periods[4][6] = {{0x1AC, 0x17D, 0x153, 0x140, 0x11D, 0xFE},
                                   {0x1AC, 0x1AC, 0x153, 0x153, 0x11D, 0x11D},
                                   {0x200, 0x1C0, 0x180, 0x140, 0x11D, 0xFE},
                                   {0x0FE, 0x11D, 0x140, 0x153, 0x17D, 0x1AC}};
  testing::zero_ticks(*ticks, kTicks);
  for (uint32_t t = 0; t < kTicks; ++t) ticks->position_start_log.at(t) = t % kPositionTicks == 0;
  // k runs through the SCC channels first and then the tone channels, which subtract kSccChannels
  // to get their own index.
  for (int k = 0; k < kSccChannels + kToneChannels; ++k) {
    // Channels begin 0 to 7 ticks late, so their notes do not all start together; the skipped
    // ticks stay zero.
    uint32_t t = random() % 8;
    while (t < kTicks) {
      const int motif = int(random() % 4);
      // Gives 6, 12 or 18 ticks, that is one to three whole passes through a six-step motif.
      const uint32_t note_ticks = 6 + random() % 3 * 6;
      const uint8_t note = uint8_t(2 * (30 + random() % 24));
      for (uint32_t i = 0; i < note_ticks && t + i < kTicks; ++i) {
        const uint32_t tick = t + i;
        // Each pass through the motif lies one higher than the last: with motif 0, tick 7 of a
        // note has 0x17D + 1 = 0x17E.
        const int period = motif_periods[motif][i % 6] + int(i / 6);
        // Falls from 15 to 4 over the first 12 ticks and then holds 3, so notes of different
        // length begin alike.
        const uint8_t volume = uint8_t(i < 12 ? 15 - i : 3);
        if (k < kSccChannels) {
          ticks->scc_tick_flags_log.at(tick, k).note_set = i == 0;
          ticks->scc_channel_log.at(tick, k).note = note;
          ticks->scc_registers_log.at(tick).period[k][0] = uint8_t(period);
          ticks->scc_registers_log.at(tick).period[k][1] = uint8_t(period >> 8);
          ticks->scc_registers_log.at(tick).volume[k] = volume;
        } else {
          const int c = k - kSccChannels;
          ticks->psg_tick_flags_log.at(tick, c).note_taken = i == 0;
          ticks->psg_channel_log.at(tick, c).note = note;
          ticks->psg_channel_log.at(tick, c).mixer_mode = c == 1 ? 3 : (c == 2 ? 5 : 1);
          auto& regs = ticks->psg_registers_log.at(tick).bank[0];
          regs[2 * c] = uint8_t(period);
          regs[2 * c + 1] = uint8_t(period >> 8);
          regs[8 + c] = volume;
          // Channel 1 also sets the PSG noise period and channel 2 the envelope period and shape,
          // so that the noise and envelope streams have changes to compile. The noise period stays
          // within 0 to 14, the shape within 8 to 11.
          if (c == 1) regs[6] = uint8_t(motif * 4 + i % 3);
          if (c == 2) {
            regs[11] = uint8_t(period >> 2);
            regs[13] = uint8_t(8 + motif);
          }
        }
      }
      // Leaves 0 to 3 silent ticks between notes, still zero from zero_ticks.
      t += note_ticks + random() % 4;
    }
  }
  return ticks;
}

TEST(CompiledModule, ReferencesOfCompiledStreamsMeetTheirLabels) {
  for (uint32_t seed : {7u, 8u}) {
    auto f = std::make_unique<testing::ModuleFixture>();
    auto ticks = generated_ticks(seed);
    f->positions.pn = int32_t(kTicks / kPositionTicks);
    for (int p = 0; p < f->positions.pn; ++p) {
      f->positions.pos_start[p] = p * kPositionTicks;
      f->positions.pos_length[p] = kPositionTicks;
    }
    f->waves.wave_count = 0;
    // Five wave lists for each of the 12 positions, 60 in all. The first is a list of its own and
    // the others name it as their equal.
    for (int n = 0; n < 5 * f->positions.pn; ++n) {
      testing::add_wave_list(f->waves, {0x00}, n == 0 ? -1 : 0);
    }
    auto scc_deltas = std::make_unique<SccDeltas>();
    auto tone_deltas = std::make_unique<ToneDeltas>();
    auto envelope_deltas = std::make_unique<EnvelopeDeltas>();
    // The parts of a stream must be built before its pattern lists, which refer to them.
    ASSERT_TRUE(build_scc_parts(*ticks, f->positions, *scc_deltas, f->scc).is_ok());
    ASSERT_TRUE(build_pattern_lists(f->positions, f->scc).is_ok());
    ASSERT_TRUE(build_tone_parts(*ticks, f->positions, *tone_deltas, f->tone).is_ok());
    ASSERT_TRUE(build_noise_parts(*ticks, f->positions, f->noise).is_ok());
    ASSERT_TRUE(build_envelope_parts(*ticks, f->positions, *envelope_deltas, f->envelope).is_ok());
    ASSERT_TRUE(build_pattern_lists(f->positions, f->tone).is_ok());
    ASSERT_TRUE(build_pattern_lists(f->positions, f->noise).is_ok());
    ASSERT_TRUE(build_pattern_lists(f->positions, f->envelope).is_ok());

    OutputBuffer out(1 << 24);
    write_song_module(f->input(), out);
    // Must hold before the text is scanned: a buffer that overflowed drops text, and labels would
    // seem to be missing.
    ASSERT_FALSE(out.overflowed());
    const std::string text = testing::buffer_text(out);
    const testing::ModuleLabels labels = testing::scan_module(text);

    // The generated music is meant to exercise shared tails and entry labels.
    EXPECT_GT(labels.entry_labels, 10) << "seed " << seed;
    EXPECT_GT(labels.cad_references, 100) << "seed " << seed;
    EXPECT_EQ(labels.lines_without_crlf, 0) << "seed " << seed;
    for (const auto& [label, count] : labels.defined) {
      // A label defined twice would make its references ambiguous.
      EXPECT_EQ(count, 1) << label << " seed " << seed;
    }
    for (const std::string& name : labels.referenced) {
      EXPECT_EQ(labels.defined.count(name), 1u) << name << " seed " << seed;
    }
  }
}

}  // namespace
}  // namespace convzbl
