/*
 * Checks that warm_stage_tables maps in the memory a song of the given length will write and
 * leaves the rest alone. Each case builds fresh Stages, warms them and asks the kernel whether
 * chosen pages are present. Nothing may write to the tables before that question, since the write
 * itself would map the page.
 */
#include "conversion/table_warming.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>

namespace convzbl::testing {
namespace {

// Whether the page holding `at` is mapped in.
bool resident(const void* at) {
  const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
  // mincore wants a page-aligned address, so the offset bits are cleared: with 4096-byte pages
  // 0x12345 becomes 0x12000.
  auto* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~(page - 1));
  unsigned char state = 0;
  // A range that is not mapped at all makes mincore fail, which counts as not resident.
  return ::mincore(start, page, &state) == 0 && (state & 1) != 0;
}

struct Stages {
  SccDeltas scc_deltas;
  ToneDeltas tone_deltas;
  EnvelopeDeltas envelope_deltas;
  StreamTables scc{kSccStreamLimits};
  StreamTables tone{kToneStreamLimits};
  WaveTables waves;
  OutputBuffer output;
  // The result refers to these members, so the Stages object must outlive it.
  StageTables tables(int32_t positions = 20) {
    return {scc_deltas, tone_deltas, envelope_deltas, scc, tone, waves, positions, output};
  }
};

TEST(StageWarming, MapsWhatASongOfThatLengthWritesAndNoMore) {
  constexpr uint32_t kTicks = 20000;
  auto stages = std::make_unique<Stages>();
  warm_stage_tables(stages->tables(), kTicks);
  // The last tick of each delta table, and the estimated fill of the streams and the text.
  EXPECT_TRUE(resident(&stages->scc_deltas.period_delta.at(kTicks - 1, 4)));
  EXPECT_TRUE(resident(&stages->tone_deltas.mixer_change.at(kTicks - 1, 2)));
  EXPECT_TRUE(resident(&stages->envelope_deltas.envelope_delta.at(kTicks - 1)));
  EXPECT_TRUE(resident(&stages->scc.part_same[kTicks / kTicksPerSegment]));
  EXPECT_TRUE(resident(&stages->tone.part_pool[kTicks * kTonePartBytesPerTick - 1]));
  EXPECT_TRUE(resident(stages->output.data() + kTicks * kModuleBytesPerTick - 1));
  // Sequences are counted per channel and position, so 20 positions end at index kSccChannels * 20
  // - 1.
  EXPECT_TRUE(resident(stages->waves.seq(kSccChannels * 20 - 1) + kWaveSeqTicks - 1));
  EXPECT_TRUE(resident(stages->waves.list_bytes(kSccChannels * 20 - 1)));
  // Well past the song's length nothing is mapped.
  EXPECT_FALSE(resident(&stages->tone_deltas.period_delta.at(4 * kTicks, 0)));
  EXPECT_FALSE(resident(stages->output.data() + 4 * kTicks * kModuleBytesPerTick));
  EXPECT_FALSE(resident(stages->waves.seq(4 * kSccChannels * 20)));
}

TEST(StageWarming, LeavesShortAndLongSongsAlone) {
  // These are the two edges: one tick below the lower limit, and exactly the upper limit, where
  // this function already does nothing.
  for (const uint32_t ticks : {kTicksWorthStageWarming - 1, kTicksWorthWarming}) {
    auto stages = std::make_unique<Stages>();
    warm_stage_tables(stages->tables(), ticks);
    EXPECT_FALSE(resident(&stages->tone_deltas.period_delta.at(0, 0))) << ticks;
    EXPECT_FALSE(resident(stages->output.data())) << ticks;
  }
}

}  // namespace
}  // namespace convzbl::testing
