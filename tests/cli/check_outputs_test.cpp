// zblcheck --binary and --portable: the files they write, beside the check's own report.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "check/module_text_parser.h"
#include "demos/demo_song.h"
#include "export/module_binaries.h"
#include "export/portable_source.h"
#include "support/run_program.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

// Returning a set makes the result independent of the order in which the directory is listed.
// Comparing it whole catches a surplus file as well as a missing one.
std::set<std::string> files_in(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The files the module convzbl writes into `dir` gives, binaries then sources.
std::vector<NamedBytes> expected_files(const TempDir& dir, const std::string& module_file,
                                       bool binary, bool portable) {
  // The converter must already have written this module into the directory.
  const Bytes text = read_file(dir.file(module_file));
  ModuleImage image;
  // A function that returns a value cannot use the ASSERT macros, so a failure here is recorded
  // and the function goes on.
  EXPECT_TRUE(parse_module_text(std::string(text.begin(), text.end()), image).is_ok());
  std::vector<NamedBytes> files, sources;
  if (binary) {
    EXPECT_TRUE(module_binaries(image, module_file, files).is_ok());
  }
  if (portable) {
    EXPECT_TRUE(portable_sources(image, module_file, sources).is_ok());
  }
  files.insert(files.end(), sources.begin(), sources.end());
  return files;
}

// Checks the bytes on disk and the line in the report for every file. The size in that line is
// taken from the expected bytes, and the line break after it is part of the match.
void expect_written(const TempDir& dir, const ProgramRun& run,
                    const std::vector<NamedBytes>& files) {
  // An empty list would let the loop pass without checking anything.
  ASSERT_FALSE(files.empty());
  for (const NamedBytes& file : files) {
    EXPECT_EQ(read_file(dir.file(file.name)), file.bytes) << file.name;
    EXPECT_NE(run.output.find("Wrote " + file.name + " (" + std::to_string(file.bytes.size()) +
                              " bytes)\n"),
              std::string::npos)
        << run.output;
  }
}

TEST(CheckOutputs, SongModuleBinariesAndSources) {
  TempDir dir;
  write_file(dir.file("tune.sng"), build_song(demo_song()));
  write_file(dir.file("kit.smp"), build_kit(demo_kit()));
  // This run leaves tune.sng.i for expected_files to read. Both programs get -m, because the files
  // can only agree if the modules were made with the same options.
  ASSERT_EQ(run_program(dir, CONVZBL_BINARY, {"tune.sng", "kit.smp", "-m"}).status, 0);
  // The two output options stand at opposite ends of the arguments, so their place is tested too.
  const ProgramRun run =
      run_program(dir, ZBLCHECK_BINARY, {"--binary", "tune.sng", "kit.smp", "-m", "--portable"});
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<NamedBytes> files = expected_files(dir, "tune.sng.i", true, true);
  // Two binaries and then their two sources. The count must hold before index 3 is read.
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].name, "tune.wd");
  EXPECT_EQ(files[3].name, "tune.sd.asm");
  expect_written(dir, run, files);
}

// A song without waveforms still names its waveform file: it is written empty, as the
// assembler would create it.
TEST(CheckOutputs, EmptyWaveformFileIsWrittenToo) {
  TempDir dir;
  // Only the title is set, so the song has no waveforms to store.
  SongDescription song;
  song.title = "silence";
  write_file(dir.file("quiet.sng"), build_song(song));
  const ProgramRun run = run_program(dir, ZBLCHECK_BINARY, {"quiet.sng", "--binary"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Wrote quiet.wd (0 bytes)\n"), std::string::npos) << run.output;
  EXPECT_TRUE(read_file(dir.file("quiet.wd")).empty());
  // The song data is not empty, even for a silent song.
  EXPECT_FALSE(read_file(dir.file("quiet.sd")).empty());
}

TEST(CheckOutputs, EffectModuleGoesToTheModuleNameWithBin) {
  TempDir dir;
  write_file(dir.file("bank.sng"), build_song(demo_song()));
  ProgramRun run = run_program(dir, ZBLCHECK_BINARY, {"bank.sng", "-x", "--binary"});
  EXPECT_EQ(run.status, 0) << run.output;
  // Exactly one file is added and no .i module appears. The binary keeps ".sng" in its name,
  // unlike tune.wd above.
  EXPECT_EQ(files_in(dir), (std::set<std::string>{"bank.sng", "bank.sng.bin"}));

  // A module named with --module names the binary; --portable alone writes only sources.
  ASSERT_EQ(run_program(dir, CONVZBL_BINARY, {"bank.sng", "-x"}).status, 0);
  // Under its new name the module can only be found through --module, and the output name has to
  // follow it: old.i gives old.bin.asm.
  std::filesystem::rename(dir.file("bank.sng.i"), dir.file("old.i"));
  // The binary of the first run has to go, or the exact listing below would include it.
  std::filesystem::remove(dir.file("bank.sng.bin"));
  run = run_program(dir, ZBLCHECK_BINARY, {"bank.sng", "-x", "--module", "old.i", "--portable"});
  EXPECT_EQ(run.status, 0) << run.output;
  // There is no old.bin, because --binary was not given this time.
  EXPECT_EQ(files_in(dir), (std::set<std::string>{"bank.sng", "old.i", "old.bin.asm"}));
  expect_written(dir, run, expected_files(dir, "old.i", false, true));
}

// Song data past FFFFh cannot be assembled: the check says so, exit 1, and nothing is written.
TEST(CheckOutputs, NothingWrittenForDataPastFFFFh) {
  TempDir dir;
  write_file(dir.file("tune.sng"), build_song(demo_song()));
  // From FF00h only 256 bytes are left up to FFFFh, too few for this song.
  const ProgramRun run =
      run_program(dir, ZBLCHECK_BINARY, {"tune.sng", "-pFF00", "--binary", "--portable"});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("runs past address FFFFh"), std::string::npos) << run.output;
  // The song file alone remains, so neither option left a partial file behind.
  EXPECT_EQ(files_in(dir), std::set<std::string>{"tune.sng"});
}

}  // namespace
}  // namespace convzbl
