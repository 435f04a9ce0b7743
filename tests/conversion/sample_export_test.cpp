/*
 * Checks which samples of a kit are exported and what their files hold. scan_used_samples marks in
 * the kit the samples that the recorded ticks start; exported_samples picks from those marks and
 * the run settings, add_sample_files queues the picks under names built on the kit base, and
 * write_files writes the batch. The fixture tests skip the scan and set the marks by hand, which
 * means setting kit.used and kit.samples_used together.
 */
#include "conversion/sample_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "conversion/used_samples.h"
#include "demos/kit_builder.h"
#include "support/failing_file_system.h"
#include "support/song_fixture.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

TEST(UsedSamples, StartEventsMarkTheSampleOfTheirTick) {
  SampleKit kit;
  kit.valid = true;
  SnapshotTables ticks(8);
  ticks.tick_count = 3;
  // All 8 rows are cleared, also those past tick_count, so that only the entries set below can
  // mark a sample.
  for (uint32_t t = 0; t < 8; ++t) {
    for (int ch = 0; ch < kSccChannels; ++ch) {
      ticks.scc_sample_events_log.at(t, ch) = {};
      ticks.scc_sample_tick_log.at(t, ch) = {};
    }
  }
  ticks.scc_sample_events_log.at(0, 4).started = 1;
  ticks.scc_sample_tick_log.at(0, 4).state = 0xA3;  // sample 3 in the low bits
  ticks.scc_sample_tick_log.at(1, 0).state = 0x25;  // playing, but not started here
  ticks.scc_sample_events_log.at(2, 1).started = 1;
  // The low four bits of 0x2C give sample 12. The start flag and the state must be read at the
  // same tick and channel.
  ticks.scc_sample_tick_log.at(2, 1).state = 0x2C;
  ticks.scc_sample_events_log.at(3, 2).started = 1;  // beyond tick_count
  ticks.scc_sample_tick_log.at(3, 2).state = 0x27;

  EXPECT_TRUE(scan_used_samples(ticks, kit));
  std::vector<int> used;
  for (int i = 0; i < 16; ++i) {
    if (kit.used[i]) used.push_back(i);
  }
  EXPECT_EQ(used, (std::vector<int>{3, 12}));
  EXPECT_TRUE(kit.samples_used);

  // This kit's valid flag was not set, so it stays unmarked although the ticks start sample 3.
  SampleKit invalid;
  EXPECT_FALSE(scan_used_samples(ticks, invalid));
  EXPECT_FALSE(invalid.used[3]);

  // With two ticks the start at tick 2 falls outside, and the one at tick 0 is taken away. The
  // scan must then also clear the marks its earlier call left in the kit.
  ticks.tick_count = 2;
  ticks.scc_sample_events_log.at(0, 4).started = 0;
  EXPECT_FALSE(scan_used_samples(ticks, kit));
  EXPECT_FALSE(kit.used[3]);
}

// Gives each test its own directory and a freshly parsed kit with samples 0 to 4 filled; no sample
// is marked as used yet.
class SampleExport : public ::testing::Test {
 protected:
  void SetUp() override {
    KitDescription description;
    // Length and content both identify a sample: number 3 is 16 bytes of 0x30.
    for (int i = 0; i < 5; ++i) description.samples.push_back(Bytes(10 + 2 * i, uint8_t(0x10 * i)));
    ASSERT_TRUE(parse_kit_into(description, kit));
    base = dir.file("drums");
  }

  // Names of the files in the directory, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no defined order, so they are sorted before being
    // compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  Bytes sample_file(const std::string& name) const { return read_file(dir.file(name)); }

  // The sample files as a run writes them: one batch, counting the files that took their place.
  Status export_samples(const RunSettings& run_settings, const SampleKit& run_kit,
                        const std::string& kit_base,
                        FileSystem& file_system = system_file_system()) {
    const ExportedSamples samples = exported_samples(run_settings, run_kit);
    std::vector<OutputFile> files;
    add_sample_files(samples, kit_base, files);
    // This adds to a fixture member that is not reset between exports within one test.
    const FileWritten count = [&](std::size_t) { ++written; };
    return write_files(files, count, file_system);
  }

  TempDir dir;
  SampleKit kit;
  RunSettings settings;
  std::string base;
  int written = 0;
};

TEST_F(SampleExport, UsedSamplesThatAreNotInstrumentSamples) {
  // Sample 3 is used as well, but it is also an instrument sample, so it gets no file.
  kit.used[1] = kit.used[3] = kit.used[4] = true;
  kit.samples_used = true;
  settings.instrument_samples[3] = true;
  ASSERT_TRUE(export_samples(settings, kit, base).is_ok());
  EXPECT_EQ(files(), (std::vector<std::string>{"drums.sam1", "drums.sam4"}));
  EXPECT_EQ(written, 2);
  EXPECT_EQ(sample_file("drums.sam1"), Bytes(12, 0x10));
  EXPECT_EQ(sample_file("drums.sam4"), Bytes(18, 0x40));
}

TEST_F(SampleExport, ExportAllWritesEverySampleOnceOneWasUsed) {
  kit.used[3] = true;
  kit.samples_used = true;
  settings.instrument_samples[3] = true;
  settings.export_all = true;
  ASSERT_TRUE(export_samples(settings, kit, base).is_ok());
  // All 16 slots get a file, including those without data, and export_all also overrides the
  // exclusion of instrument sample 3.
  EXPECT_EQ(files().size(), 16u);
  EXPECT_EQ(sample_file("drums.sam3"), Bytes(16, 0x30));
  EXPECT_EQ(sample_file("drums.sam0"), Bytes(10, 0x00));
  EXPECT_EQ(sample_file("drums.sama"), Bytes{});  // empty sample
}

TEST_F(SampleExport, NothingWithoutUsedSamplesInEffectModeOrForAnInvalidKit) {
  // Asking for all samples is not enough by itself: samples_used must be set too.
  settings.export_all = true;
  ASSERT_TRUE(export_samples(settings, kit, base).is_ok());  // no sample was started
  EXPECT_TRUE(files().empty());

  kit.used[0] = true;
  kit.samples_used = true;
  RunSettings effects = settings;
  effects.sfx_mode = true;
  ASSERT_TRUE(export_samples(effects, kit, base).is_ok());
  EXPECT_TRUE(files().empty());

  // The copy keeps sample 0 marked and export_all on, so only the cleared valid flag can hold the
  // export back.
  SampleKit invalid = kit;
  invalid.valid = false;
  ASSERT_TRUE(export_samples(settings, invalid, base).is_ok());
  EXPECT_TRUE(files().empty());
}

TEST_F(SampleExport, NegativeLengthGivesAnEmptyFile) {
  KitDescription description;
  description.samples = {Bytes(40, 1)};
  KitStartWords words{};
  // A start word counts two bytes, so 20 stands for byte 40. Sample 1 starts at word 0 and ends
  // where sample 2 starts, which gives it all 40 bytes.
  words.fill(20);
  words[0] = 10;  // sample 0 runs from byte 20 back to byte 0
  words[1] = 0;
  description.start_words = words;
  ASSERT_TRUE(parse_kit_into(description, kit));
  // Parsing keeps the negative length as it is; the export has to treat it as zero bytes.
  ASSERT_EQ(kit.length[0], -20);
  kit.used[0] = kit.used[1] = true;
  kit.samples_used = true;
  ASSERT_TRUE(export_samples(settings, kit, base).is_ok());
  EXPECT_EQ(sample_file("drums.sam0"), Bytes{});
  EXPECT_EQ(sample_file("drums.sam1"), Bytes(40, 1));
}

TEST_F(SampleExport, StopsAtAFileThatCannotBeWritten) {
  kit.used[2] = true;
  kit.samples_used = true;
  // The directory none was not created, so the file cannot be opened.
  const Status status = export_samples(settings, kit, dir.file("none/drums"));
  ASSERT_FALSE(status.is_ok());
  EXPECT_EQ(status.message(), "Error writing file!");
}

TEST_F(SampleExport, AFailureHalfWayLeavesEachFileCompleteOrAsItWas) {
  kit.used[1] = kit.used[2] = kit.used[4] = true;
  kit.samples_used = true;
  for (const char* name : {"drums.sam1", "drums.sam2", "drums.sam4"}) {
    write_file(dir.file(name), Bytes{'o', 'l', 'd'});
  }
  FailingFileSystem full_disk;
  full_disk.fail(FileCall::sync, ENOSPC, 2);  // the second sample does not fit
  const Status status = export_samples(settings, kit, base, full_disk);
  ASSERT_FALSE(status.is_ok());
  EXPECT_EQ(status.message(), "Error writing file!");
  // Only files that took their place are counted, so the failed second one is not.
  EXPECT_EQ(written, 1);
  EXPECT_EQ(sample_file("drums.sam1"), Bytes(12, 0x10));         // written whole
  EXPECT_EQ(sample_file("drums.sam2"), (Bytes{'o', 'l', 'd'}));  // failed: kept
  EXPECT_EQ(sample_file("drums.sam4"), (Bytes{'o', 'l', 'd'}));  // never reached
  // No further name appears, so the unfinished new drums.sam2 was cleaned up. The batch is not
  // undone as a whole: files replaced before the failure keep their new content.
  EXPECT_EQ(files(), (std::vector<std::string>{"drums.sam1", "drums.sam2", "drums.sam4"}));
}

}  // namespace
}  // namespace convzbl
