// Whole conversions through the program: the module that lands in the output file and the
// sample files written next to the kit.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demos/first_light_song.h"
#include "demos/song_builder.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

const std::string kBanner = "Zembrel SCC+ song converter - v0.55\n";

class Conversion : public ::testing::Test {
 protected:
  ProgramRun run(const std::vector<std::string>& args) {
    return run_program(dir, CONVZBL_BINARY, args);
  }
  std::string text(const std::string& name) const {
    const Bytes bytes = read_file(dir.file(name));
    return std::string(bytes.begin(), bytes.end());
  }
  void write(const std::string& name, const Bytes& bytes) { write_file(dir.file(name), bytes); }

  static SongDescription short_song() {
    SongDescription song;
    song.title = "Short";
    song.speed = 0x22;
    song.pattern(0).row_count = 4;
    song.pattern(0).tracks[0] = {masked_event(0, 0x91, {0x00, 0x31, 0x0F})};
    song.macro(0, 0) = row_macro({{0x00, 0x01, 0x01}}, 0xFD);
    song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
    song.waveform(0) = ramp_waveform(-64, 4);
    return song;
  }

  TempDir dir;
};

TEST_F(Conversion, SongModuleCarriesTitleNamesAndPhaseAddress) {
  write("tune.sng", build_song(short_song()));
  ProgramRun result = run({"tune.sng"});
  ASSERT_EQ(result.status, 0);
  ASSERT_EQ(result.output, kBanner + "Okido!\n");
  std::string module = text("tune.sng.i");
  const std::string title = "Short" + std::string(27, ' ');
  const std::string head = "; Zembrel replay format \r\n; song title: " + title + "\r\n\r\n";
  EXPECT_EQ(module.substr(0, head.size()), head);
  EXPECT_NE(module.find("\r\n  module song\r\n"), std::string::npos);
  EXPECT_NE(module.find("\r\n  output tune.wd\r\n"), std::string::npos);
  EXPECT_NE(module.find("\r\n  output tune.sd\r\n"), std::string::npos);
  EXPECT_NE(module.find("\r\n  phase 04000h\r\n"), std::string::npos);
  EXPECT_EQ(module.substr(module.size() - 14), "  endmodule \r\n");

  result = run({"tune.sng", "-p12aB"});
  ASSERT_EQ(result.status, 0);
  module = text("tune.sng.i");
  EXPECT_NE(module.find("\r\n  phase 012ABh\r\n"), std::string::npos);
  EXPECT_EQ(module.find("phase 04000h"), std::string::npos);
}

TEST_F(Conversion, EffectModeWritesTheEffectModule) {
  write("fx.sng", build_song(short_song()));
  const ProgramRun result = run({"fx.sng", "-x"});
  ASSERT_EQ(result.status, 0);
  ASSERT_EQ(result.output, kBanner + "Okido!\n");
  const std::string module = text("fx.sng.i");
  EXPECT_EQ(module.substr(0, 36), "; Zembrel sfx format\r\n; song title: ");
  EXPECT_NE(module.find("\r\n  module sfx0\r\n"), std::string::npos);
  EXPECT_EQ(module.find("module song"), std::string::npos);
}

// The lines of the module's position table, from the one after "position " to the closing
// "  word 00000h,.loop".
std::vector<std::string> position_lines(const std::string& module) {
  std::vector<std::string> lines;
  std::size_t at = module.find("\r\nposition \r\n\r\n");
  if (at == std::string::npos) return lines;
  at += 15;
  for (;;) {
    const std::size_t end = module.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(module.substr(at, end - at));
    if (lines.back() == "  word 00000h,.loop") break;
    at = end + 2;
  }
  return lines;
}

TEST_F(Conversion, FirstLightConvertsWithItsLoopAndExportsItsSamples) {
  write("demo.sng", build_song(first_light_song()));
  const KitDescription kit = first_light_kit();
  write("demo.smp", build_kit(kit));
  ProgramRun result = run({"demo.sng", "demo.smp"});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kBanner + "Okido!\nOkido!\nOkido!\n");

  // Positions 0, 1, 0, 2 are played once each; the loop leads back to the second. At speed
  // 0x44 a row lasts 4 ticks, so 16 rows are 64 ticks; the last pattern switches to 0x33 on
  // row 8, whose rows last 3 ticks from then on: 8 * 4 + 8 * 3 = 56.
  const std::vector<std::string> lines = position_lines(text("demo.sng.i"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].substr(0, 15), "  word 00040h,c");
  EXPECT_EQ(lines[1], ".loop");
  EXPECT_EQ(lines[2].substr(0, 15), "  word 00040h,c");
  EXPECT_EQ(lines[3].substr(0, 15), "  word 00040h,c");
  EXPECT_EQ(lines[4].substr(0, 15), "  word 00038h,c");
  EXPECT_EQ(lines[5], "  word 00000h,.loop");

  // Both samples are started by the song; the kit stores them whole and in order.
  EXPECT_EQ(read_file(dir.file("demo.sam0")), kit.samples[0]);
  EXPECT_EQ(read_file(dir.file("demo.sam1")), kit.samples[1]);
  EXPECT_FALSE(std::filesystem::exists(dir.file("demo.sam2")));
}

TEST_F(Conversion, SampleSetsDecideWhichSamplesAreExported) {
  write("demo.sng", build_song(first_light_song()));
  write("demo.smp", build_kit(first_light_kit()));
  struct Case {
    std::vector<std::string> options;
    int files;  // sample files written
    bool sam0, sam1;
  };
  const Case cases[] = {
      {{"-i0"}, 1, false, true},        // an instrument sample is not exported
      {{"-i0", "-e"}, 16, true, true},  // unless all are asked for
      {{"-x"}, 0, false, false},        // never in effect mode
      {{"-x", "-e"}, 0, false, false},
  };
  for (const Case& c : cases) {
    for (int j = 0; j < 16; ++j) {
      std::filesystem::remove(dir.file(std::string("demo.sam") + "0123456789abcdef"[j]));
    }
    std::vector<std::string> args = {"demo.sng", "demo.smp"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramRun result = run(args);
    ASSERT_EQ(result.status, 0);
    std::string expected = kBanner + "Okido!\n";
    for (int i = 0; i < c.files; ++i) expected += "Okido!\n";
    EXPECT_EQ(result.output, expected) << c.options[0];
    EXPECT_EQ(std::filesystem::exists(dir.file("demo.sam0")), c.sam0) << c.options[0];
    EXPECT_EQ(std::filesystem::exists(dir.file("demo.sam1")), c.sam1) << c.options[0];
  }
}

TEST_F(Conversion, AFileThatCannotBeWrittenEndsTheRunAfterTheFilesBeforeIt) {
  write("demo.sng", build_song(first_light_song()));
  const KitDescription kit = first_light_kit();
  write("demo.smp", build_kit(kit));
  const std::vector<std::string> outputs = {"demo.sng.i", "demo.sam0", "demo.sam1"};
  const Bytes old = {'o', 'l', 'd'};
  // A folder in a file's place cannot be replaced; the files ahead of it are written and
  // announced, it and the files after it stay as they were.
  for (std::size_t blocked = 0; blocked < outputs.size(); ++blocked) {
    SCOPED_TRACE(outputs[blocked]);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      std::filesystem::remove_all(dir.file(outputs[i]));
      if (i == blocked) {
        std::filesystem::create_directory(dir.file(outputs[i]));
      } else {
        write(outputs[i], old);
      }
    }
    const ProgramRun result = run({"demo.sng", "demo.smp"});
    EXPECT_EQ(result.status, 1);
    std::string expected = kBanner;
    for (std::size_t i = 0; i < blocked; ++i) expected += "Okido!\n";
    EXPECT_EQ(result.output, expected + "Error writing file!\n");

    if (blocked > 0) {
      EXPECT_EQ(text("demo.sng.i").substr(0, 9), "; Zembrel");
    }
    if (blocked > 1) {
      EXPECT_EQ(read_file(dir.file("demo.sam0")), kit.samples[0]);
    }
    for (std::size_t i = blocked + 1; i < outputs.size(); ++i) {
      EXPECT_EQ(read_file(dir.file(outputs[i])), old) << outputs[i];
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(outputs[blocked])));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      ++entries;
    }
    EXPECT_EQ(entries, 5u);  // the song, the kit and the three outputs: no temporary
  }
}

// Tick lines of a trace report: the 159-character comment lines ahead of the module header.
int trace_tick_lines(const std::string& file, const std::string& header) {
  const std::size_t module = file.find(header);
  if (module == std::string::npos) return -1;
  int ticks = 0;
  for (std::size_t at = 0; at < module;) {
    const std::size_t end = file.find("\r\n", at);
    if (end - at == 159 && file[at] == ';') ++ticks;
    at = end + 2;
  }
  return ticks;
}

TEST_F(Conversion, TraceReportComesAheadOfEitherModule) {
  write("demo.sng", build_song(first_light_song()));
  ASSERT_EQ(run({"demo.sng", "-r"}).status, 0);
  std::string file = text("demo.sng.i");
  EXPECT_EQ(file.substr(0, 3), "\r\n;");  // the first position start gives an empty line
  EXPECT_EQ(trace_tick_lines(file, "; Zembrel replay format \r\n"), 3 * 64 + 56);

  ASSERT_EQ(run({"demo.sng", "-x", "-r"}).status, 0);
  file = text("demo.sng.i");
  EXPECT_EQ(trace_tick_lines(file, "; Zembrel sfx format\r\n"), 3 * 64 + 56);
}

TEST_F(Conversion, OutputPastTheBufferIsAnErrorAndWritesNoFile) {
  // 256 positions of 64 rows at 7 ticks each: 114688 ticks, whose trace lines of 161 bytes
  // alone pass the 16777216-byte buffer. The module without the trace fits easily.
  SongDescription song;
  song.speed = 0x77;
  song.stop_position = 255;
  song.loop_end_position = 255;
  Track notes = {masked_event(0, 0x91, {0x00, 0x31, 0x0F})};
  for (int row = 1; row < 64; ++row) notes.push_back(short_event(row, uint8_t(0x31 + row % 12)));
  song.pattern(0).tracks[0] = notes;
  song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
  write("long.sng", build_song(song));

  ProgramRun result = run({"long.sng", "-r"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output,
            kBanner + "Output too large: it passes 16777216 bytes, so long.sng.i is not written\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("long.sng.i")));

  result = run({"long.sng"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(position_lines(text("long.sng.i")).size(), 256u + 1 + 1);  // with .loop
}

}  // namespace
}  // namespace convzbl
