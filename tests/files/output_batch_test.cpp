#include "files/output_batch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "support/failing_file_system.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

namespace fs = std::filesystem;
using namespace convzbl::testing;
using Bytes = std::vector<uint8_t>;

uint32_t mode_of(const std::string& path) {
  struct stat info;
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

struct stat stat_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

// Dates a file back to the start of 2001, so that a later setting of its times shows.
constexpr time_t kLongAgo = 978307200;
void date_back(const std::string& path) {
  const timespec times[2] = {{kLongAgo, 0}, {kLongAgo, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// File names in a folder, sorted: shows that no temporary was left behind.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Where in the call history the first or the last call of a kind stands; -1 when none came.
int first_call(const FailingFileSystem& file_system, FileCall call) {
  const std::vector<CallRecord>& history = file_system.history();
  for (std::size_t i = 0; i < history.size(); ++i) {
    if (history[i].call == call) return static_cast<int>(i);
  }
  return -1;
}
int last_call(const FailingFileSystem& file_system, FileCall call) {
  const std::vector<CallRecord>& history = file_system.history();
  for (std::size_t i = history.size(); i-- > 0;) {
    if (history[i].call == call) return static_cast<int>(i);
  }
  return -1;
}

// A run's three files, all replacing older ones: the module beside the song and two sample
// files in the kit's folder, so that two folders receive files.
class OutputBatch : public ::testing::Test {
 protected:
  void SetUp() override { lay_old_files(); }

  // The three targets with their old contents and permissions, and nothing announced yet.
  void lay_old_files() {
    fs::create_directories(dir.path() / "kit");
    targets = {dir.file("song.i"), dir.file("kit/drums.sam1"), dir.file("kit/drums.sam4")};
    for (std::size_t i = 0; i < targets.size(); ++i) {
      write_file(targets[i], kOld[i]);
      ::chmod(targets[i].c_str(), kOldModes[i]);
    }
    written.clear();
    renames_when_written.clear();
  }

  // Writes the three files, noting each file announced and how many renames had been made
  // by then.
  Status write_batch(FailingFileSystem& file_system) {
    std::vector<OutputFile> files;
    for (std::size_t i = 0; i < targets.size(); ++i) files.push_back({targets[i], kNew[i]});
    return write_output_batch(
        files,
        [&](std::size_t file) {
          written.push_back(file);
          renames_when_written.push_back(file_system.calls(FileCall::rename));
        },
        file_system);
  }

  // The folders, with the trailing '/' of the names, that the first `count` files went to.
  std::vector<std::string> folders_of_first(std::size_t count) const {
    const std::vector<std::string> folders = {dir.path().string() + "/", dir.file("kit") + "/"};
    return {folders.begin(), folders.begin() + std::min<std::size_t>(count, 2)};
  }

  // The first `placed` files hold their new contents, the rest their old; all keep their
  // permissions, and no temporary is left in either folder.
  void expect_placed(std::size_t placed) const {
    for (std::size_t i = 0; i < targets.size(); ++i) {
      EXPECT_EQ(read_file(targets[i]), i < placed ? kNew[i] : kOld[i]) << targets[i];
      EXPECT_EQ(mode_of(targets[i]), kOldModes[i]) << targets[i];
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"kit", "song.i"}));
    EXPECT_EQ(names_in(dir.path() / "kit"), (std::vector<std::string>{"drums.sam1", "drums.sam4"}));
  }

  const std::vector<Bytes> kOld = {{'o', 'l', 'd', '0'}, {'o', 'l', 'd', '1'}, {'o', 'l', 'd'}};
  const std::vector<Bytes> kNew = {Bytes(700, 'm'), Bytes(12, 0x10), Bytes(18, 0x40)};
  const std::vector<uint32_t> kOldModes = {0640, 0604, 0600};
  TempDir dir;
  std::vector<std::string> targets;
  std::vector<std::size_t> written;
  std::vector<int> renames_when_written;
};

TEST_F(OutputBatch, WritesAllFilesSharingTheFlushesAndSyncsEachFolderOnce) {
  FailingFileSystem file_system;
  ASSERT_TRUE(write_batch(file_system).is_ok());
  expect_placed(3);

  // Each file is announced right after its own rename, before the next.
  EXPECT_EQ(written, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(renames_when_written, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(file_system.names(FileCall::rename), targets);

  // Every temporary is written and its write-back started before the first flush, every
  // flush comes before the first rename, and each folder is synced once after the last.
  EXPECT_EQ(file_system.calls(FileCall::start_write_back), 3);
  EXPECT_EQ(file_system.calls(FileCall::sync), 3);
  EXPECT_LT(last_call(file_system, FileCall::write), first_call(file_system, FileCall::sync));
  EXPECT_LT(last_call(file_system, FileCall::start_write_back),
            first_call(file_system, FileCall::sync));
  EXPECT_LT(last_call(file_system, FileCall::sync), first_call(file_system, FileCall::rename));
  EXPECT_EQ(file_system.names(FileCall::sync_folder), folders_of_first(3));
  EXPECT_LT(last_call(file_system, FileCall::rename),
            first_call(file_system, FileCall::sync_folder));

  // Nothing to write is no failure and touches nothing.
  FailingFileSystem untouched;
  EXPECT_TRUE(write_output_batch({}, nullptr, untouched).is_ok());
  EXPECT_TRUE(untouched.history().empty());
}

TEST_F(OutputBatch, AFailingFileLeavesItselfAndTheLaterFilesAsTheyWere) {
  // Every step each file takes, failing for the first, the second and the third file in turn.
  const std::vector<std::pair<FileCall, int>> steps = {
      {FileCall::writable, EACCES}, {FileCall::create_new, ENOSPC}, {FileCall::set_mode, EPERM},
      {FileCall::write, ENOSPC},    {FileCall::sync, EIO},          {FileCall::close, EIO},
      {FileCall::rename, EXDEV},
  };
  for (const auto& [call, error] : steps) {
    for (int failing = 1; failing <= 3; ++failing) {
      SCOPED_TRACE(::testing::Message()
                   << "call " << static_cast<int>(call) << " fails for file " << failing);
      lay_old_files();
      FailingFileSystem file_system;
      file_system.fail(call, error, failing);
      const Status status = write_batch(file_system);
      ASSERT_FALSE(status.is_ok());
      EXPECT_EQ(status.message(), "Error writing file!");

      const std::size_t before = static_cast<std::size_t>(failing - 1);
      expect_placed(before);
      std::vector<std::size_t> announced(before);
      for (std::size_t i = 0; i < before; ++i) announced[i] = i;
      EXPECT_EQ(written, announced);
      // The renames that did happen still last: their folders are synced, once each.
      EXPECT_EQ(file_system.names(FileCall::sync_folder), folders_of_first(before));
      if (before > 0) {
        EXPECT_LT(last_call(file_system, FileCall::rename),
                  first_call(file_system, FileCall::sync_folder));
      }
    }
  }
}

TEST_F(OutputBatch, DevicesAreWrittenDirectlyInTheirPlace) {
  for (const std::string device : {"/dev/null", "/dev/full"}) {
    if (!fs::exists(device)) continue;
    SCOPED_TRACE(device);
    lay_old_files();
    targets[1] = device;
    FailingFileSystem file_system;
    const Status status = write_batch(file_system);
    EXPECT_TRUE(fs::is_character_file(device));
    // The device is opened after the module took its place and before the sample file did.
    ASSERT_EQ(file_system.names(FileCall::open_truncated), std::vector<std::string>{device});
    const int opened = first_call(file_system, FileCall::open_truncated);
    EXPECT_LT(first_call(file_system, FileCall::rename), opened);
    EXPECT_EQ(file_system.calls(FileCall::create_new), 2);
    EXPECT_EQ(read_file(dir.file("song.i")), kNew[0]);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"kit", "song.i"}));
    EXPECT_EQ(names_in(dir.path() / "kit"), (std::vector<std::string>{"drums.sam1", "drums.sam4"}));
    EXPECT_EQ(file_system.names(FileCall::sync_folder), folders_of_first(status.is_ok() ? 2 : 1));
    if (device == "/dev/null") {
      ASSERT_TRUE(status.is_ok());
      EXPECT_EQ(written, (std::vector<std::size_t>{0, 1, 2}));
      EXPECT_EQ(read_file(targets[2]), kNew[2]);
      EXPECT_LT(opened, last_call(file_system, FileCall::rename));
    } else {
      // A full device fails as the second file: the third is left as it was.
      ASSERT_FALSE(status.is_ok());
      EXPECT_EQ(status.message(), "Error writing file!");
      EXPECT_EQ(written, std::vector<std::size_t>{0});
      EXPECT_EQ(read_file(targets[2]), kOld[2]);
      EXPECT_EQ(file_system.calls(FileCall::rename), 1);
    }
  }
}

TEST_F(OutputBatch, FilesThatHoldTheirBytesAlreadyAreLeftInPlaceWithTheirTimesSet) {
  // The first sample file holds its new bytes already; the module and the other do not.
  write_file(targets[1], kNew[1]);
  for (const std::string& target : targets) date_back(target);
  const ino_t kept = stat_of(targets[1]).st_ino;
  FailingFileSystem file_system;
  ASSERT_TRUE(write_batch(file_system).is_ok());
  expect_placed(3);
  EXPECT_EQ(written, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(file_system.names(FileCall::rename),
            (std::vector<std::string>{targets[0], targets[2]}));
  EXPECT_EQ(file_system.names(FileCall::touch), std::vector<std::string>{targets[1]});
  EXPECT_EQ(file_system.calls(FileCall::create_new), 2);
  EXPECT_EQ(file_system.calls(FileCall::sync), 2);
  EXPECT_EQ(stat_of(targets[1]).st_ino, kept);
  for (const std::string& target : targets) EXPECT_GT(stat_of(target).st_mtime, kLongAgo);
  EXPECT_EQ(file_system.names(FileCall::sync_folder), folders_of_first(3));

  // All three again: nothing is created, flushed, renamed or synced.
  FailingFileSystem again;
  written.clear();
  ASSERT_TRUE(write_batch(again).is_ok());
  expect_placed(3);
  EXPECT_EQ(written, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(again.names(FileCall::touch), targets);
  for (const FileCall call :
       {FileCall::create_new, FileCall::sync, FileCall::rename, FileCall::sync_folder}) {
    EXPECT_EQ(again.calls(call), 0) << static_cast<int>(call);
  }
}

TEST_F(OutputBatch, OnlyTheVeryBytesCountAsHeldAlready) {
  // The old sample file differs from its new bytes in one way each; the last case holds them,
  // but they cannot be read.
  Bytes last_differs = kNew[1];
  last_differs.back() ^= 1;
  Bytes shorter(kNew[1].begin(), kNew[1].end() - 1);
  Bytes longer = kNew[1];
  longer.push_back(0);
  struct Case {
    const char* name;
    Bytes old;
    bool unreadable;
  };
  const Case cases[] = {{"last byte differs", last_differs, false},
                        {"one byte short", shorter, false},
                        {"one byte more", longer, false},
                        {"the same, unreadable", kNew[1], true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lay_old_files();
    write_file(targets[1], c.old);
    const ino_t old_inode = stat_of(targets[1]).st_ino;
    FailingFileSystem file_system;
    if (c.unreadable) file_system.fail(FileCall::holds, EIO, 2);
    ASSERT_TRUE(write_batch(file_system).is_ok());
    expect_placed(3);
    EXPECT_EQ(file_system.names(FileCall::rename), targets);
    EXPECT_EQ(file_system.calls(FileCall::touch), 0);
    EXPECT_NE(stat_of(targets[1]).st_ino, old_inode);
  }
}

TEST_F(OutputBatch, AFileLeftInPlaceThatCannotBeDatedFailsLikeARename) {
  write_file(targets[1], kNew[1]);
  date_back(targets[1]);
  date_back(targets[2]);
  FailingFileSystem file_system;
  file_system.fail(FileCall::touch, EPERM);
  const Status status = write_batch(file_system);
  ASSERT_FALSE(status.is_ok());
  EXPECT_EQ(status.message(), "Error writing file!");
  EXPECT_EQ(written, std::vector<std::size_t>{0});
  EXPECT_EQ(read_file(targets[0]), kNew[0]);
  EXPECT_EQ(read_file(targets[2]), kOld[2]);
  EXPECT_EQ(stat_of(targets[1]).st_mtime, kLongAgo);
  EXPECT_EQ(stat_of(targets[2]).st_mtime, kLongAgo);
  EXPECT_EQ(names_in(dir.path() / "kit"), (std::vector<std::string>{"drums.sam1", "drums.sam4"}));
}

// As a run does it: the module's (file 0's) temporary made and the sample files (files 1
// and 2) made ready while the module is still being compiled; then the module's bytes
// written and flushed, and all placed, the module first.
class ReadyAhead : public OutputBatch {
 protected:
  Status place_with_samples_ahead(FailingFileSystem& file_system) {
    const std::vector<std::string> module_name = {targets[0]};
    const std::vector<OutputFile> samples = {{targets[1], kNew[1]}, {targets[2], kNew[2]}};
    const std::vector<OutputFile> module = {{targets[0], kNew[0]}};
    ReadyFiles ready_module(std::span<const std::string>(module_name), file_system);
    ReadyFiles ready_samples(samples, file_system);
    ready_module.fill(module);
    return place_ready_files({&ready_module, &ready_samples},
                             [&](std::size_t file) { written.push_back(file); });
  }
};

TEST_F(ReadyAhead, FilesMadeReadyAheadTakeTheirPlacesAfterTheFilesBeforeThem) {
  FailingFileSystem file_system;
  ASSERT_TRUE(place_with_samples_ahead(file_system).is_ok());
  expect_placed(3);
  EXPECT_EQ(written, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(file_system.names(FileCall::rename), targets);
  // The module's temporary came first, its bytes only after the samples were flushed.
  EXPECT_EQ(file_system.calls(FileCall::sync), 3);
  ASSERT_EQ(file_system.created().size(), 3u);
  EXPECT_NE(file_system.created().front().find("song.i"), std::string::npos);
  const std::vector<CallRecord>& history = file_system.history();
  int syncs = 0;
  std::size_t second_sync = 0;
  for (std::size_t i = 0; i < history.size() && syncs < 2; ++i) {
    if (history[i].call == FileCall::sync && ++syncs == 2) second_sync = i;
  }
  EXPECT_LT(static_cast<int>(second_sync), last_call(file_system, FileCall::write));
  EXPECT_EQ(file_system.names(FileCall::sync_folder), folders_of_first(3));
}

TEST_F(ReadyAhead, AFailureLeavesTheFilesFromTheFailingOneOnAsTheyWere) {
  // The module's temporary is made first (create_new and set_mode 1), then the samples'
  // (create_new 2 and 3, write and sync 1 and 2); the module's bytes come last (write and
  // sync 3).
  struct Case {
    FileCall call;
    int nth;
    std::size_t placed;
  };
  const std::vector<Case> cases = {
      {FileCall::create_new, 1, 0}, {FileCall::set_mode, 1, 0}, {FileCall::create_new, 2, 1},
      {FileCall::sync, 2, 2},       {FileCall::write, 3, 0},    {FileCall::sync, 3, 0},
      {FileCall::rename, 1, 0},     {FileCall::rename, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "call " << static_cast<int>(c.call) << " #" << c.nth);
    lay_old_files();
    FailingFileSystem file_system;
    file_system.fail(c.call, EIO, c.nth);
    const Status status = place_with_samples_ahead(file_system);
    ASSERT_FALSE(status.is_ok());
    EXPECT_EQ(status.message(), "Error writing file!");
    expect_placed(c.placed);
    EXPECT_EQ(written.size(), c.placed);
    EXPECT_EQ(file_system.names(FileCall::sync_folder), folders_of_first(c.placed));
  }
}

TEST_F(ReadyAhead, AModuleThatHoldsItsBytesAlreadyDropsItsTemporary) {
  write_file(targets[0], kNew[0]);
  date_back(targets[0]);
  const ino_t kept = stat_of(targets[0]).st_ino;
  FailingFileSystem file_system;
  ASSERT_TRUE(place_with_samples_ahead(file_system).is_ok());
  expect_placed(3);
  EXPECT_EQ(written, (std::vector<std::size_t>{0, 1, 2}));
  // Its temporary was made before its bytes were known, and is gone again.
  EXPECT_EQ(file_system.calls(FileCall::create_new), 3);
  EXPECT_EQ(file_system.names(FileCall::touch), std::vector<std::string>{targets[0]});
  EXPECT_EQ(file_system.names(FileCall::rename),
            (std::vector<std::string>{targets[1], targets[2]}));
  EXPECT_EQ(stat_of(targets[0]).st_ino, kept);
  EXPECT_GT(stat_of(targets[0]).st_mtime, kLongAgo);
  // Only the kit's folder received a new entry.
  EXPECT_EQ(file_system.names(FileCall::sync_folder),
            std::vector<std::string>{dir.file("kit") + "/"});
}

TEST_F(ReadyAhead, FilesNeverPlacedLeaveNoTemporary) {
  FailingFileSystem file_system;
  {
    const std::vector<std::string> module_name = {targets[0]};
    ReadyFiles module_ahead(std::span<const std::string>(module_name), file_system);
    const std::vector<OutputFile> samples = {{targets[1], kNew[1]}, {targets[2], kNew[2]}};
    ReadyFiles ready_samples(samples, file_system);
    EXPECT_EQ(file_system.calls(FileCall::create_new), 3);
    EXPECT_EQ(file_system.calls(FileCall::sync), 2);
  }
  expect_placed(0);
}

}  // namespace
}  // namespace convzbl
