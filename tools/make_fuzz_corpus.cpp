// Writes the fuzzers' seed corpus, made from the project's own songs and kits:
//   make_fuzz_corpus <directory>   ->   <directory>/conversion/..., song_parser/..., kit_parser/...
// The corpus is small and kept in the repository (fuzz/corpus); rerun this after a change to
// the demo song or the fuzz input layout.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "conversion/conversion.h"
#include "conversion/conversion_run.h"
#include "demos/demo_song.h"
#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "demos/song_files.h"
#include "fuzz/fuzz_input.h"
#include "song/kit_parser.h"
#include "song/song_parser.h"

namespace {

using namespace convzbl::demos;
using namespace convzbl::fuzzing;

// Two positions with an SCC note, a PSG note with an instrument, noise and a sample start.
SongDescription small_song() {
  SongDescription song;
  song.title = "Fuzz seed";
  song.speed = 0x22;
  song.positions = {0, 1};
  // The index of the last entry in positions, not a pattern number. A song that adds positions has
  // to move it too, as five_byte_records does in main.
  song.stop_position = 1;
  song.loop_end_position = 0xFF;
  song.pattern(0).row_count = 8;
  song.pattern(0).tracks[0] = {short_event(0, 0x31), masked_event(4, 0x80, {0x02})};
  song.pattern(0).tracks[5] = {delayed_event(0, 3, 0xC0, {0x31, 0x01})};
  song.pattern(0).tracks[8] = {short_event(2, 0x05)};
  song.pattern(0).tracks[19] = {short_event(6, 0x01)};
  song.pattern(1).row_count = 4;
  song.pattern(1).tracks[1] = {masked_event(0, 0xC0, {0x25, 0x01}), lone_event(2)};
  song.pattern(1).tracks[9] = {short_event(0, 0x40)};
  song.macro(0, 1) = row_macro({{0x01, 0x00, 0x00}, {0x02, 0x00, 0x00}}, 0xFD);
  song.macro(3, 1) = byte_macro({15, 14, 13}, 0xFF, /*free_running=*/true);
  song.macro(4, 1) = row_macro({{0x0F, 0x00, 0x00}}, 0xFD);
  song.macro(8, 2) = byte_macro({3, 5}, 0xFE);
  song.waveform(0) = ramp_waveform(-64, 4);
  song.waveform(15) = ramp_waveform(127, -8);
  return song;
}

KitDescription small_kit() {
  KitDescription kit;
  // The two samples cover both endings: this one closes with an end frame, the next with a loop
  // frame.
  kit.samples.push_back(sample({data_frame(1024, ramp_waveform(0, 8)), end_frame()}));
  // The loop offset is negative and counted in bytes: minus two data frames, matching the two
  // placed before it. Adding or removing a data frame means changing the factor as well.
  kit.samples.push_back(
      sample({data_frame(512, 0x40), data_frame(512, 0xC0), loop_frame(-2 * kDataFrameBytes)}));
  return kit;
}

// The module convzbl writes for a song and kit with these options, as the decoder target's
// input: its mode byte (1 for a sound-effect module, 2 for the sample files), then the text.
Bytes module_input(const Bytes& song, const Bytes& kit, const std::vector<std::string>& options) {
  // Only names for the command line: the song and kit parsed below come from the parameters, not
  // from files called this.
  std::vector<std::string> args = {"seed.sng", "seed.smp"};
  args.insert(args.end(), options.begin(), options.end());
  auto conversion = std::make_unique<convzbl::Conversion>();
  conversion->settings = convzbl::parse_command_line(args);
  convzbl::SongVerdict verdict = convzbl::SongVerdict::rejected;
  // The steps run in this order and stop at the first that fails, since the conversion needs both
  // the kit and the song in place. A failure gives an empty input, without even the mode byte, and
  // main writes it like any other.
  if (!convzbl::parse_kit(kit, conversion->kit).is_ok() ||
      !convzbl::parse_song(song, conversion->song, verdict).is_ok() ||
      !convzbl::run_conversion(*conversion).is_ok()) {
    return {};
  }
  const convzbl::OutputBuffer& out = conversion->output;
  // One byte more than the text: 100 bytes of output make an input of 101, with the mode at index
  // 0 and the text from index 1. No terminator is added.
  Bytes input(1 + std::size_t{out.output_length()});
  // Taken from the parsed settings, so the byte agrees with the mode the conversion ran in.
  input[0] = conversion->settings.sfx_mode ? 1 : 2;
  std::copy(out.data(), out.data() + out.output_length(), input.begin() + 1);
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("Usage: make_fuzz_corpus <directory>\n");
    return 1;
  }
  const std::string root = argv[1];
  // Built once and shared by the folders below, so the parsers, the conversion and the decoder are
  // seeded from the same songs and kits.
  const Bytes demo = build_song(demo_song());
  const Bytes demo_samples = build_kit(demo_kit());
  const Bytes small = build_song(small_song());
  const Bytes small_samples = build_kit(small_kit());
  // A separate copy, so small keeps its two positions. Pattern 2 gets only its record flag here
  // and plays between the other two; the last position therefore moves from index 1 to 2.
  SongDescription five_byte_records = small_song();
  five_byte_records.pattern(2).long_record = true;
  five_byte_records.positions = {0, 2, 1};
  five_byte_records.stop_position = 2;

  // An empty string means success. Each later folder is written only while error is still empty,
  // so the first message is the one printed at the end.
  std::string error =
      write_song_files(root + "/song_parser", {{"demo.sng", demo},
                                               {"small.sng", small},
                                               {"records.sng", build_song(five_byte_records)},
                                               {"empty.sng", build_song({})}});
  if (error.empty()) {
    error = write_song_files(root + "/kit_parser",
                             {{"demo.smp", demo_samples}, {"small.smp", small_samples}});
  }
  if (error.empty()) {
    // Three option sets for the conversion seeds: the kit alone, the song options together, and
    // effects with tracing. kEffects stays out of the second set and has its own. The small-no-kit
    // seed below leaves kWithKit out and passes an empty kit to match.
    const FuzzOptions plain{kWithKit};
    const FuzzOptions every_song_option{
        kWithKit | kHalve | kExportAll | kWavesAhead | kReorder | kTrace | kReduce, 0x0002, 0x0001,
        0x8000, 0x51};
    const FuzzOptions effects{kWithKit | kEffects | kTrace, 0, 0x0001};
    error = write_song_files(
        root + "/conversion",
        {{"demo", make_fuzz_input(plain, demo_samples, demo)},
         {"demo-options", make_fuzz_input(every_song_option, demo_samples, demo)},
         {"demo-effects", make_fuzz_input(effects, demo_samples, demo)},
         {"small", make_fuzz_input(plain, small_samples, small)},
         {"small-options", make_fuzz_input(every_song_option, small_samples, small)},
         {"small-no-kit", make_fuzz_input(FuzzOptions{kHalve}, {}, small)}});
  }
  if (error.empty()) {
    // The list is built before the call, so all five conversions have run by the time the first
    // file of this folder is written. The option lists vary the modules the decoder is given, from
    // none at all to three at once.
    error = write_song_files(
        root + "/module_decoder",
        {{"demo.i", module_input(demo, demo_samples, {})},
         {"demo-waves-ahead.i", module_input(demo, demo_samples, {"-m", "-q", "-p8000"})},
         {"demo-effects.i", module_input(demo, demo_samples, {"-x"})},
         {"small.i", module_input(small, small_samples, {"-2", "-o1"})},
         {"small-effects.i", module_input(small, small_samples, {"-x"})}});
  }
  // Folders written before the failure stay on disk; the exit code 1 tells the caller that the
  // corpus is incomplete.
  if (!error.empty()) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  std::printf("Wrote the seed corpus to %s\n", root.c_str());
  return 0;
}
