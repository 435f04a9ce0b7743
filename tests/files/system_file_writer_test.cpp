// The file writer on the real file system of whichever system the tests run on, with that
// system's own path syntax: the promises that hold everywhere, checked without a failing
// file system in between.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion/file_names.h"
#include "files/file_writer.h"
#include "support/failing_file_system.h"
#include "support/system_probe.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

namespace fs = std::filesystem;
using namespace convzbl::testing;
using Bytes = std::vector<uint8_t>;

const bool kWindowsPaths = is_path_separator('\\');
const std::string kSeparator = kWindowsPaths ? "\\" : "/";

const Bytes kOld = {'o', 'l', 'd'};
const Bytes kNew = {'n', 'e', 'w', '\n', 0, 0xFF};

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SystemFileWriter, PathsSplitAtTheSystemsSeparators) {
  // path, its folder part's length, whether it counts from a root
  struct Case {
    std::string path;
    std::size_t folder;
    bool rooted;
  };
  const std::vector<Case> cases =
      kWindowsPaths
          ? std::vector<Case>{{"tune.sng.i", 0, false},       {"songs\\tune.sng.i", 6, false},
                              {"songs/tune.sng.i", 6, false}, {"C:\\songs\\tune.sng.i", 9, true},
                              {"C:tune.sng.i", 2, true},      {"\\\\server\\share\\t.i", 15, true}}
          : std::vector<Case>{{"tune.sng.i", 0, false},
                              {"songs/tune.sng.i", 6, false},
                              {"/songs/tune.sng.i", 7, true},
                              {"songs\\tune.sng.i", 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(folder_part_length(c.path), c.folder) << c.path;
    EXPECT_EQ(is_rooted_path(c.path), c.rooted) << c.path;
  }
  // A relative step's dots do not end a kit's base name, whichever separator it has here.
  EXPECT_EQ(kit_base_name(".." + kSeparator + "kits" + kSeparator + "drums.smp"),
            ".." + kSeparator + "kits" + kSeparator + "drums");
  EXPECT_EQ(kit_base_name("." + kSeparator + "my kit.smp"), "." + kSeparator + "my kit");
}

TEST(SystemFileWriter, ReplacesAFileInAFolderWithSpacesAndLeavesNoTemporary) {
  TempDir dir;
  fs::create_directory(dir.path() / "my songs");
  const std::string target =
      dir.path().string() + kSeparator + "my songs" + kSeparator + "first tune.sng.i";
  write_file(target, kOld);
  ASSERT_TRUE(write_file(OutputFile{target, kNew}).is_ok());
  EXPECT_EQ(read_file(target), kNew);
  EXPECT_EQ(names_in(dir.path() / "my songs"), std::vector<std::string>{"first tune.sng.i"});
  // A new file in the same folder, named relative to it.
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  const Status relative = write_file(OutputFile{"my songs" + kSeparator + "drums.sam0", kOld});
  fs::current_path(previous);
  ASSERT_TRUE(relative.is_ok()) << relative.reason();
  EXPECT_EQ(read_file(dir.file("my songs/drums.sam0")), kOld);
}

TEST(SystemFileWriter, AFileThatHoldsItsBytesStaysWithItsTimesSetToNow) {
  TempDir dir;
  const std::string target = dir.file("tune.sng.i");
  write_file(target, kNew);
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24 * 7300);
  fs::last_write_time(target, long_ago);
  const uint64_t identity = file_identity(target);
  ASSERT_NE(identity, 0u);
  ASSERT_TRUE(write_file(OutputFile{target, kNew}).is_ok());
  EXPECT_EQ(file_identity(target), identity);
  EXPECT_GT(fs::last_write_time(target), long_ago + std::chrono::hours(24));
  // One byte more is a change: the file is replaced by another.
  Bytes longer = kNew;
  longer.push_back('!');
  ASSERT_TRUE(write_file(OutputFile{target, longer}).is_ok());
  EXPECT_EQ(read_file(target), longer);
  EXPECT_NE(file_identity(target), identity);
}

TEST(SystemFileWriter, TheNullDeviceIsWrittenInPlace) {
  const std::string null_device = kWindowsPaths ? "NUL" : "/dev/null";
  const Status status = write_file(OutputFile{null_device, kNew});
  EXPECT_TRUE(status.is_ok()) << status.reason();
  EXPECT_FALSE(fs::is_regular_file(null_device));
}

TEST(SystemFileWriter, FailuresNameTheFileAndKeepWhatWasThere) {
  TempDir dir;
  fs::create_directory(dir.file("folder"));
  const std::string missing = dir.path().string() + kSeparator + "nowhere" + kSeparator + "t.i";
  const std::string folder = dir.file("folder");
  // target, the failure's reason
  const std::pair<std::string, std::string> cases[] = {
      {missing, "cannot write " + missing + ": No such file or directory"},
      {folder, folder + " is a directory"},
  };
  for (const auto& [target, reason] : cases) {
    const Status status = write_file(OutputFile{target, kNew});
    ASSERT_FALSE(status.is_ok()) << target;
    EXPECT_EQ(status.message(), "Error writing file!");
    EXPECT_EQ(status.reason(), reason);
  }
  EXPECT_TRUE(fs::is_empty(dir.file("folder")));

  // A file nobody may write to. Windows marks it read-only, which holds for every user; a
  // POSIX user who may write anything (root) cannot show it.
  const std::string locked = dir.file("locked.i");
  write_file(locked, kOld);
  fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const bool refused = !system_file_system().writable(locked);
  if (kWindowsPaths) {
    EXPECT_TRUE(refused);
  }
  if (refused) {
    const Status status = write_file(OutputFile{locked, kNew});
    EXPECT_EQ(status.reason(), "cannot write " + locked + ": Permission denied");
    EXPECT_EQ(read_file(locked), kOld);
  }
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"folder", "locked.i"}));
}

// The steps a replacement takes on this system, failing for the module or for the sample
// file after it: the files before the failing one are in place, it and the later one keep
// their old bytes, and no temporary is left in either folder.
TEST(SystemFileWriter, AFailingStepKeepsTheFailingFileAndTheLaterOnesAsTheyWere) {
  const std::pair<FileCall, int> steps[] = {{FileCall::create_new, ENOSPC},
                                            {FileCall::write, ENOSPC},
                                            {FileCall::sync, EIO},
                                            {FileCall::close, EIO},
                                            {FileCall::rename, EACCES}};
  for (const auto& [call, error] : steps) {
    for (int failing = 1; failing <= 2; ++failing) {
      SCOPED_TRACE(::testing::Message()
                   << "call " << static_cast<int>(call) << " fails for file " << failing);
      TempDir dir;
      fs::create_directory(dir.path() / "my kits");
      const std::vector<std::string> targets = {
          dir.file("tune.sng.i"),
          dir.path().string() + kSeparator + "my kits" + kSeparator + "drums.sam0"};
      for (const std::string& target : targets) write_file(target, kOld);
      const std::vector<OutputFile> files = {{targets[0], kNew}, {targets[1], kNew}};
      FailingFileSystem file_system;
      file_system.fail(call, error, failing);
      const Status status = write_files(files, nullptr, file_system);
      ASSERT_FALSE(status.is_ok());
      EXPECT_EQ(status.reason(),
                "cannot write " + targets[std::size_t(failing - 1)] + ": " + error_text(error));
      EXPECT_EQ(read_file(targets[0]), failing == 1 ? kOld : kNew);
      EXPECT_EQ(read_file(targets[1]), kOld);
      EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"my kits", "tune.sng.i"}));
      EXPECT_EQ(names_in(dir.path() / "my kits"), std::vector<std::string>{"drums.sam0"});
    }
  }
}

}  // namespace
}  // namespace convzbl
