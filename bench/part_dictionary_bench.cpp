// The dictionary searches on a stream of 80000 parts, against the linear scans.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "compile/part_dictionary.h"
#include "compile/scc_encoder.h"
#include "support/part_dictionary_reference.h"
#include "support/stream_fixture.h"

namespace convzbl {
namespace {

// Times merging identical parts and sharing tails, each beside a reference version that does the
// same job by linear scan. synthetic_parts generates the parts, synthetic_stream stores them in
// new tables, and each benchmark builds its own stream before its timed loop. Tail sharing is
// timed on a stream whose identical parts are already merged.
constexpr int kParts = 80000;

// Parts of SCC-like codes: notes, volume steps, slides and rests, about 15 bytes each, with
// copies and common tails as songs have them.
std::vector<testing::PlacedPart> synthetic_parts() {
  // The fixed seed gives the same parts on every run, so a search and its linear scan get equal
  // input.
  std::mt19937 random(7);
  std::vector<testing::PlacedPart> parts;
  parts.reserve(kParts);
  for (int i = 0; i < kParts; ++i) {
    // About one part in three repeats an earlier one, including its two placement numbers. Testing
    // i > 0 first avoids a modulo by zero while the list is empty.
    if (i > 0 && random() % 3 == 0) {
      parts.push_back(parts[random() % parts.size()]);
      continue;
    }
    testing::Bytes bytes;
    bytes.insert(bytes.end(),
                 {uint8_t(0x06 + 16 * (random() % 4)), uint8_t(random()), uint8_t(random() % 16)});
    const int codes = 1 + int(random() % 8);
    for (int c = 0; c < codes; ++c) {
      switch (random() % 4) {
        case 0:
          bytes.push_back(uint8_t(0x04 + 16 * (random() % 16)));
          break;
        case 1:
          // The second byte wraps past 0xFF: 0xFC + 5 is 0x101, stored as 0x01, so the values run
          // from -4 to 3 when read as signed.
          bytes.insert(bytes.end(), {0x22, uint8_t(0xFC + random() % 8)});
          break;
        case 2:
          bytes.push_back(0x32);
          break;
        default:
          bytes.push_back(uint8_t(8 * (2 + random() % 8)));
          break;
      }
    }
    // Five parts in a row share the second number, which wraps after 1280 parts: i = 1287 gives 2
    // and 257 % 256 = 1.
    parts.push_back({int32_t(i % 5), int32_t((i / 5) % 256), bytes});
  }
  return parts;
}

std::unique_ptr<StreamTables> synthetic_stream() {
  auto stream = std::make_unique<StreamTables>(kSccStreamLimits);
  testing::store_parts(*stream, synthetic_parts());
  return stream;
}

void IdenticalParts(benchmark::State& state) {
  auto stream = synthetic_stream();
  for (auto _ : state) merge_identical_parts(*stream);
}
BENCHMARK(IdenticalParts)->Unit(benchmark::kMillisecond);

void IdenticalPartsLinearScan(benchmark::State& state) {
  auto stream = synthetic_stream();
  for (auto _ : state) testing::reference_merge_identical_parts(*stream);
}
// Fixed at one pass, so the library does not repeat the slow scan to fill its minimum time.
BENCHMARK(IdenticalPartsLinearScan)->Unit(benchmark::kMillisecond)->Iterations(1);

void TailSharing(benchmark::State& state) {
  auto stream = synthetic_stream();
  // Done before the loop, so only the tail search is timed.
  merge_identical_parts(*stream);
  for (auto _ : state) share_tails(scc_code_length, *stream);
  int64_t shared = 0;
  for (int32_t i = 0; i < stream->segment_count; ++i) shared += stream->share_flag[i];
  state.counters["shared"] = double(shared);
}
BENCHMARK(TailSharing)->Unit(benchmark::kMillisecond);

void TailSharingLinearScan(benchmark::State& state) {
  auto stream = synthetic_stream();
  merge_identical_parts(*stream);
  for (auto _ : state) testing::reference_share_tails(scc_code_length, *stream);
}
BENCHMARK(TailSharingLinearScan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace convzbl

BENCHMARK_MAIN();
