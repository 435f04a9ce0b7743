// The program as a user runs it: messages, exit status and the files it leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "demos/demo_song.h"
#include "demos/first_light_song.h"
#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "support/bench_songs.h"
#include "support/run_program.h"
#include "support/system_probe.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

const std::string kBanner = "Zembrel SCC+ song converter - v0.55\n";

class Program : public ::testing::Test {
 protected:
  ProgramRun run(const std::vector<std::string>& args) {
    return run_program(dir, CONVZBL_BINARY, args);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
  void write(const std::string& name, const Bytes& bytes) { write_file(dir.file(name), bytes); }

  static SongDescription one_note_song() {
    SongDescription song;
    song.title = "One note";
    song.pattern(0).row_count = 4;
    song.pattern(0).tracks[0] = {masked_event(0, 0x80, {0x31})};
    return song;
  }

  TempDir dir;
};

TEST_F(Program, NoArgumentsPrintsTheUsage) {
  const ProgramRun result = run({});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output,
            "\n" + kBanner + "\nUsage:\nconvzbl songfile [samplekitfile] [arguments]\n");
}

TEST_F(Program, InputErrorsEndTheRunWithStatus1) {
  write("empty.sng", {});
  write("song.sng", build_song(one_note_song()));
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"-x"}, "Error opening file:-x"},  // the first argument is never an option
      {{"missing.sng"}, "Error opening file:missing.sng"},
      {{""}, "No inputfile"},
      {{"", "song.sng"}, "No inputfile"},
      {{"empty.sng"}, "Filesize error"},
      {{"song.sng", "absent.smp"}, "Error opening file:absent.smp"},
      // The kit is loaded before the song is opened.
      {{"missing.sng", "missing.smp"}, "Error opening file:missing.smp"},
      {{"missing.sng", "empty.sng"}, "Filesize error"},
  };
  for (const Case& c : cases) {
    const ProgramRun result = run(c.args);
    EXPECT_EQ(result.status, 1) << c.message;
    EXPECT_EQ(result.output, kBanner + c.message + "\n");
  }
  EXPECT_FALSE(exists("song.sng.i"));
  EXPECT_FALSE(exists("missing.sng.i"));
}

TEST_F(Program, RejectedSongWritesNothingAndEndsNormally) {
  SongDescription song = one_note_song();
  song.flag_byte = 0x80;
  write("flagged.sng", build_song(song));
  song.flag_byte = 0;
  song.magic = "ZBX";
  write("other.sng", build_song(song));
  for (const std::string name : {"flagged.sng", "other.sng"}) {
    const ProgramRun result = run({name});
    EXPECT_EQ(result.status, 0) << name;
    EXPECT_EQ(result.output, kBanner);
    EXPECT_FALSE(exists(name + ".i"));
  }
}

TEST_F(Program, BadInputFilesFailWithOneLineAndNoOutputFile) {
  SongLayout layout;
  const Bytes song = build_song(one_note_song(), &layout);
  const std::size_t track = layout.track_starts[1];
  write("cut.sng", Bytes(song.begin(), song.begin() + track + 2));  // a field byte missing
  write("song.sng", song);
  KitDescription kit;
  kit.samples = {sample({data_frame(1024, 0x20), end_frame()})};
  kit.data_length = 200;
  write("short.smp", build_kit(kit));

  ProgramRun result = run({"cut.sng"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, kBanner + "Song file ends early: event of track 1 at byte offset " +
                               std::to_string(track) + " is cut off\n");
  EXPECT_FALSE(exists("cut.sng.i"));

  result = run({"song.sng", "short.smp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, kBanner +
                               "Sample kit file ends early: 200 bytes of sample data declared at "
                               "byte offset 3, but the file ends at byte offset 74\n");
  EXPECT_FALSE(exists("song.sng.i"));
}

TEST_F(Program, SampleFilesAreWrittenOnlyWithTheirModule) {
  write("kit.smp", build_kit(demo_kit()));
  const auto folder = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> inputs = {"kit.smp", "long.sng", "tune.sng"};

  // The sample files are made ready while the module is compiled, and placed after it.
  write("tune.sng", build_song(cycling_song(1)));
  SongDescription too_long = cycling_song(1);
  too_long.pattern(0).row_count = 255;  // 3,825 ticks: too long for a part and a wave list
  write("long.sng", build_song(too_long));
  ProgramRun result = run({"tune.sng", "kit.smp"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kBanner + "Okido!\nOkido!\nOkido!\n");
  EXPECT_EQ(folder(), (std::vector<std::string>{"kit.sam0", "kit.sam1", "kit.smp", "long.sng",
                                                "tune.sng", "tune.sng.i"}));
  for (const char* name : {"kit.sam0", "kit.sam1", "tune.sng.i"}) {
    std::filesystem::remove(dir.file(name));
  }

  // A conversion that fails once its samples are known leaves neither the sample files nor
  // their temporaries.
  result = run({"long.sng", "kit.smp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(folder(), inputs);

  // Nor does a module that cannot take its place.
  std::filesystem::create_directory(dir.file("tune.sng.i"));
  result = run({"tune.sng", "kit.smp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, kBanner + "Error writing file!\n");
  std::filesystem::remove(dir.file("tune.sng.i"));
  EXPECT_EQ(folder(), inputs);
}

TEST_F(Program, ConvertingAgainReplacesOnlyTheFilesWhoseBytesChange) {
  write("kit.smp", build_kit(demo_kit()));
  SongDescription song = cycling_song(1);
  write("tune.sng", build_song(song));
  ASSERT_EQ(run({"tune.sng", "kit.smp"}).status, 0);
  const std::vector<std::string> outputs = {"tune.sng.i", "kit.sam0", "kit.sam1"};
  const auto identity = [&](const std::string& name) { return file_identity(dir.file(name)); };
  // Dated back twenty years, so that a later setting of the times shows.
  const auto long_ago =
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 7300);
  std::vector<uint64_t> before;
  for (const std::string& name : outputs) {
    before.push_back(identity(name));
    std::filesystem::last_write_time(dir.file(name), long_ago);
  }

  // A new title changes the module only: it is replaced, the sample files stay, and every
  // file is announced and dated as written.
  song.title = "Retitled";
  write("tune.sng", build_song(song));
  const ProgramRun result = run({"tune.sng", "kit.smp"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kBanner + "Okido!\nOkido!\nOkido!\n");
  const Bytes module = read_file(dir.file("tune.sng.i"));
  EXPECT_NE(std::string(module.begin(), module.end()).find("Retitled"), std::string::npos);
  EXPECT_NE(identity("tune.sng.i"), before[0]);
  EXPECT_EQ(identity("kit.sam0"), before[1]);
  EXPECT_EQ(identity("kit.sam1"), before[2]);
  for (const std::string& name : outputs) {
    EXPECT_GT(std::filesystem::last_write_time(dir.file(name)), long_ago + std::chrono::hours(24))
        << name;
  }
}

TEST_F(Program, ConvertedSongIsWrittenNextToTheSongFile) {
  write("tune.abc", build_song(one_note_song()));
  KitDescription not_a_kit;
  not_a_kit.magic = "KIT";
  write("other.smp", build_kit(not_a_kit));

  ProgramRun result = run({"tune.abc"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kBanner + "Okido!\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(exists("tune.abc.i"));

  // A kit with a wrong magic is no error: the song is still converted.
  std::filesystem::remove(dir.file("tune.abc.i"));
  result = run({"tune.abc", "other.smp"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kBanner + "Okido!\n");
  EXPECT_TRUE(exists("tune.abc.i"));

  // An option in second place means there is no kit; the third argument is not opened.
  std::filesystem::remove(dir.file("tune.abc.i"));
  result = run({"tune.abc", "-r", "missing.smp"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kBanner + "Okido!\n");
  EXPECT_TRUE(exists("tune.abc.i"));
}

// Song data past what two-byte references reach cannot play; the module is written as before,
// and standard error says why it will not play.
TEST_F(Program, SongDataPastTheReachOfReferencesIsReportedOnStandardError) {
  write("busy.sng", build_song(busy_song(50)));
  write("busy.smp", build_kit(first_light_kit()));
  const ProgramRun result = run({"busy.sng", "busy.smp"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kBanner + "Okido!\nOkido!\nOkido!\n");
  EXPECT_TRUE(exists("busy.sng.i"));
  const std::string prefix = "convzbl: warning: Song data takes ";
  const std::string suffix = " bytes, more than the 32768 that two-byte references reach\n";
  ASSERT_EQ(result.errors.rfind(prefix, 0), 0u) << result.errors;
  ASSERT_GT(result.errors.size(), prefix.size() + suffix.size());
  EXPECT_EQ(result.errors.substr(result.errors.size() - suffix.size()), suffix);
  const int bytes = std::stoi(result.errors.substr(prefix.size()));
  EXPECT_GT(bytes, 32768);
}

TEST_F(Program, OutputThatCannotBeCreatedIsAnError) {
  write("song.sng", build_song(one_note_song()));
  std::filesystem::create_directory(dir.file("song.sng.i"));
  ProgramRun result = run({"song.sng"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, kBanner + "Error writing file!\n");

  // A full disk: the file opens, but its contents do not land.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  write("full.sng", build_song(one_note_song()));
  std::filesystem::create_symlink("/dev/full", dir.file("full.sng.i"));
  result = run({"full.sng"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, kBanner + "Error writing file!\n");
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

}  // namespace
}  // namespace convzbl
