// The binaries alone, placed where a user's program puts them, play what the module plays:
// the decoder reads them through the only two addresses the replay routine is given (the
// song data's start, which holds the position table, and the waveforms' start).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "decode/module_binaries.h"
#include "decode/module_decoder.h"
#include "decode/module_text_parser.h"
#include "decode/stream_comparison.h"
#include "support/bench_songs.h"
#include "support/demo_song.h"
#include "support/run_program.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

// The results of one run, held in memory because the directory they were written to is local to
// convert.
struct Converted {
  std::string module;
  SampleFiles samples;
};

Converted convert(const SongDescription& song, const std::vector<std::string>& options) {
  TempDir dir;
  write_file(dir.file("tune.sng"), build_song(song));
  write_file(dir.file("kit.smp"), build_kit(demo_kit()));
  std::vector<std::string> args = {"tune.sng", "kit.smp"};
  args.insert(args.end(), options.begin(), options.end());
  const ProgramRun run = run_program(dir, CONVZBL_BINARY, args);
  // A failed run is reported with the program's output but does not end the function, since the
  // fatal assertions of gtest need a function that returns void.
  EXPECT_EQ(run.status, 0) << run.output;
  Converted converted;
  const Bytes text = read_file(dir.file("tune.sng.i"));
  converted.module.assign(text.begin(), text.end());
  for (int j = 0; j < 16; ++j) {
    const std::string name = dir.file("kit.sam" + std::string(1, "0123456789abcdef"[j]));
    // A missing file is no error: a sample that the run did not export leaves its slot unfilled.
    if (std::filesystem::exists(name)) converted.samples[j] = read_file(name);
  }
  return converted;
}

// What a program that includes the two binaries knows: where it put each.
ModuleImage image_of_binaries(const std::vector<NamedBytes>& binaries, uint32_t waves_at,
                              uint32_t song_data_at) {
  // The binaries are taken by position: the waveforms must come first and the song data second.
  ModuleImage image;
  image.module_name = "song";
  image.files.resize(2);
  image.files[0].origin = waves_at;
  image.files[0].bytes = binaries[0].bytes;
  image.files[1].origin = song_data_at;
  image.files[1].bytes = binaries[1].bytes;
  // The first value of a label is the index of its file in files, the second its address. The end
  // label is read from the file, so origin and bytes must be set before it.
  image.labels["sccwaves"] = {0, waves_at, 0};
  image.labels["sccwavesend"] = {0, image.files[0].end(), 0};
  image.labels["position"] = {1, song_data_at, 0};
  return image;
}

TEST(BinaryRoundTrip, BinariesPlayWhatTheModulePlays) {
  struct Case {
    const char* what;
    SongDescription song;
    std::vector<std::string> options;
    bool waves_first;  // -m: the waveforms at the phase address, the song data behind them
    uint32_t phase;
  };
  const std::vector<Case> cases = {
      {"demo", demo_song(), {}, false, 0x4000},
      {"demo -m -p6000", demo_song(), {"-m", "-p6000"}, true, 0x6000},
      {"demo -2 -q -p8000", demo_song(), {"-2", "-q", "-p8000"}, false, 0x8000},
      {"busy -m", busy_song(2), {"-m"}, true, 0x4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Converted converted = convert(c.song, c.options);
    ModuleImage module;
    ASSERT_TRUE(parse_module_text(converted.module, module).is_ok());
    std::vector<NamedBytes> binaries;
    ASSERT_TRUE(module_binaries(module, "tune.sng.i", binaries).is_ok());
    ASSERT_EQ(binaries.size(), 2u);
    // image_of_binaries relies on this order, so it is checked before the bytes are used.
    ASSERT_EQ(binaries[0].name, "tune.wd");
    ASSERT_EQ(binaries[1].name, "tune.sd");

    // Without -m the waveforms may lie anywhere, here at 0, and the song data takes the phase
    // address. With -m the song data follows the waveforms: 0x800 bytes of them at 0x6000 would
    // put it at 0x6800.
    const uint32_t waves_at = c.waves_first ? c.phase : 0x0000;
    const uint32_t song_data_at =
        c.waves_first ? c.phase + static_cast<uint32_t>(binaries[0].bytes.size()) : c.phase;
    // Both decodings get the same sample files, so a difference can only come from the module
    // image or its binaries.
    SongStreams from_module, from_binaries;
    Status status = decode_song_module(module, converted.samples, from_module);
    ASSERT_TRUE(status.is_ok()) << status.message();
    status = decode_song_module(image_of_binaries(binaries, waves_at, song_data_at),
                                converted.samples, from_binaries);
    ASSERT_TRUE(status.is_ok()) << status.message();
    // Two empty streams would compare as equal, so the song must have produced a fair number of
    // ticks first.
    EXPECT_GT(from_module.ticks.size(), 100u);
    const auto difference = compare_song_streams(from_module, from_binaries);
    // gtest evaluates the streamed message only when the check fails, so difference is not
    // dereferenced when it is empty.
    EXPECT_FALSE(difference) << describe(*difference);
  }
}

}  // namespace
}  // namespace convzbl
