#include "files/file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>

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

uint32_t current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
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

const Bytes kOld = {'o', 'l', 'd', '\r', '\n'};
const Bytes kNew = {'n', 'e', 'w', ' ', 'm', 'o', 'd', 'u', 'l', 'e', '\r', '\n'};

// One file, as a batch of one.
Status write_one(const std::string& name, const Bytes& bytes,
                 FileSystem& file_system = system_file_system()) {
  return write_file({name, bytes}, file_system);
}

TEST(FileWriter, ReplacesAFileKeepingItsPermissions) {
  TempDir dir;
  const std::string target = dir.file("song.i");
  write_file(target, kOld);
  ::chmod(target.c_str(), 0640);
  FailingFileSystem file_system;
  ASSERT_TRUE(write_one(target, kNew, file_system).is_ok());
  EXPECT_EQ(read_file(target), kNew);
  EXPECT_EQ(mode_of(target), 0640u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"song.i"});
  // The data reached the disk before the temporary took the target's place.
  EXPECT_EQ(file_system.calls(FileCall::sync), 1);
  EXPECT_EQ(file_system.calls(FileCall::rename), 1);
  ASSERT_EQ(file_system.created().size(), 1u);
  EXPECT_EQ(fs::path(file_system.created()[0]).parent_path(), dir.path());
}

TEST(FileWriter, NewFilesGetThePlainCreateModeAndPartialWritesAreContinued) {
  TempDir dir;
  FailingFileSystem file_system;
  file_system.limit_writes(5);
  const std::string target = dir.file("new.i");
  ASSERT_TRUE(write_one(target, kNew, file_system).is_ok());
  EXPECT_EQ(read_file(target), kNew);
  EXPECT_EQ(mode_of(target), 0666u & ~current_umask());
  EXPECT_EQ(file_system.calls(FileCall::write), 3);

  ASSERT_TRUE(write_one(dir.file("empty.i"), {}).is_ok());
  EXPECT_EQ(fs::file_size(dir.file("empty.i")), 0u);
}

TEST(FileWriter, AnyFailureLeavesTheOldFileAndNoTemporary) {
  // call that fails, errno, which call of its kind
  const std::vector<std::tuple<FileCall, int, int>> failures = {
      {FileCall::create_new, EACCES, 1},  // a folder the user cannot write to
      {FileCall::create_new, ENOSPC, 1},  // no room even for an empty file
      {FileCall::write, ENOSPC, 1},       // the disk fills at once
      {FileCall::write, ENOSPC, 2},       // ... or half-way through
      {FileCall::set_mode, EPERM, 1},     // only made when a file is replaced
      {FileCall::sync, EIO, 1},           // delayed allocation: the disk is found full on the flush
      {FileCall::close, EIO, 1},         {FileCall::rename, EXDEV, 1},
      {FileCall::writable, EACCES, 1},  // a file the user may not write to (also replacing only)
  };
  for (const auto& [call, error, nth] : failures) {
    for (const bool existing : {true, false}) {
      const bool replacing_only = call == FileCall::set_mode || call == FileCall::writable;
      if (replacing_only && !existing) continue;
      SCOPED_TRACE(::testing::Message() << "call " << static_cast<int>(call) << " #" << nth
                                        << (existing ? " over a file" : " new file"));
      TempDir dir;
      const std::string target = dir.file("song.i");
      if (existing) {
        write_file(target, kOld);
        ::chmod(target.c_str(), 0604);
      }
      FailingFileSystem file_system;
      file_system.limit_writes(4);
      file_system.fail(call, error, nth);
      const Status status = write_one(target, kNew, file_system);
      ASSERT_FALSE(status.is_ok());
      EXPECT_EQ(status.message(), "Error writing file!");
      if (existing) {
        EXPECT_EQ(read_file(target), kOld);
        EXPECT_EQ(mode_of(target), 0604u);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"song.i"});
      } else {
        EXPECT_TRUE(names_in(dir.path()).empty());
      }
    }
  }
}

TEST(FileWriter, TemporaryNamesNeverClashWithExistingFiles) {
  TempDir dir;
  const std::string target = dir.file("song.i");
  // Leftovers carrying the first temporary names this process would pick.
  const std::string stem = dir.file(".song.i." + std::to_string(::getpid()) + "-");
  write_file(stem + "0.tmp", kOld);
  write_file(stem + "1.tmp", kOld);
  FailingFileSystem file_system;
  ASSERT_TRUE(write_one(target, kNew, file_system).is_ok());
  EXPECT_EQ(read_file(target), kNew);
  EXPECT_EQ(read_file(stem + "0.tmp"), kOld);
  EXPECT_EQ(read_file(stem + "1.tmp"), kOld);
  EXPECT_EQ(file_system.created().size(), 3u);
  EXPECT_EQ(names_in(dir.path()).size(), 3u);

  // A long name is cut inside the temporary's name, so the temporary fits where it does.
  const std::string long_name(250, 'n');
  ASSERT_TRUE(write_one(dir.file(long_name), kNew).is_ok());
  EXPECT_EQ(read_file(dir.file(long_name)), kNew);
}

TEST(FileWriter, SymbolicLinksAreFollowedAndKept) {
  TempDir dir;
  fs::create_directory(dir.path() / "store");
  fs::create_directory(dir.path() / "work");
  write_file(dir.file("store/song.i"), kOld);
  ::chmod(dir.file("store/song.i").c_str(), 0600);
  fs::create_symlink("../store/song.i", dir.path() / "work/song.i");
  fs::create_symlink("work/song.i", dir.path() / "chain.i");  // a link to a link

  FailingFileSystem file_system;
  ASSERT_TRUE(write_one(dir.file("chain.i"), kNew, file_system).is_ok());
  EXPECT_TRUE(fs::is_symlink(dir.path() / "chain.i"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "work/song.i"));
  EXPECT_EQ(read_file(dir.file("store/song.i")), kNew);
  EXPECT_EQ(mode_of(dir.file("store/song.i")), 0600u);
  // The temporary lives beside the real file, so the rename never crosses file systems.
  ASSERT_EQ(file_system.created().size(), 1u);
  EXPECT_EQ(fs::path(file_system.created()[0]).parent_path(), dir.path() / "work/../store");
  EXPECT_EQ(names_in(dir.path() / "store"), std::vector<std::string>{"song.i"});

  // A dangling link: the file it names is created.
  fs::create_symlink(dir.file("store/later.i"), dir.path() / "dangling.i");
  ASSERT_TRUE(write_one(dir.file("dangling.i"), kNew).is_ok());
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.i"));
  EXPECT_EQ(read_file(dir.file("store/later.i")), kNew);

  // A loop of links cannot be written, as a plain open would find too.
  fs::create_symlink("loop_b.i", dir.path() / "loop_a.i");
  fs::create_symlink("loop_a.i", dir.path() / "loop_b.i");
  const Status status = write_one(dir.file("loop_a.i"), kNew);
  ASSERT_FALSE(status.is_ok());
  EXPECT_EQ(status.message(), "Error writing file!");
  EXPECT_EQ(status.reason(),
            "cannot write " + dir.file("loop_a.i") + ": Too many levels of symbolic links");
}

TEST(FileWriter, FoldersAndMissingFoldersCannotBeWritten) {
  TempDir dir;
  fs::create_directory(dir.path() / "folder.i");
  const std::pair<std::string, std::string> cases[] = {
      {dir.file("folder.i"), dir.file("folder.i") + " is a directory"},
      {dir.file("none/song.i"),
       "cannot write " + dir.file("none/song.i") + ": No such file or directory"},
  };
  for (const auto& [name, reason] : cases) {
    const Status status = write_one(name, kNew);
    ASSERT_FALSE(status.is_ok()) << name;
    EXPECT_EQ(status.message(), "Error writing file!");
    EXPECT_EQ(status.reason(), reason);
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder.i"));
  EXPECT_FALSE(fs::exists(dir.path() / "none"));
}

TEST(FileWriter, DevicesAndPipesAreWrittenDirectly) {
  if (fs::exists("/dev/null")) {
    FailingFileSystem file_system;
    ASSERT_TRUE(write_one("/dev/null", kNew, file_system).is_ok());
    EXPECT_EQ(file_system.calls(FileCall::create_new), 0);
    EXPECT_EQ(file_system.calls(FileCall::open_truncated), 1);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
  if (fs::exists("/dev/full")) {
    const Status status = write_one("/dev/full", kNew);
    ASSERT_FALSE(status.is_ok());
    EXPECT_EQ(status.message(), "Error writing file!");
    EXPECT_EQ(status.reason(), "cannot write /dev/full: No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }

  TempDir dir;
  const std::string pipe = dir.file("pipe.i");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Bytes received;
  std::thread reader([&] { received = read_file(pipe); });
  const Status status = write_one(pipe, kNew);
  reader.join();
  ASSERT_TRUE(status.is_ok());
  EXPECT_EQ(received, kNew);
  EXPECT_TRUE(fs::is_fifo(pipe));

  FailingFileSystem file_system;
  file_system.fail(FileCall::open_truncated, EACCES);
  EXPECT_EQ(write_one("/dev/null", kNew, file_system).reason(),
            "cannot write /dev/null: Permission denied");
}

TEST(FileWriter, EachFailingCallGivesTheFileAndTheSystemsReason) {
  // call that fails, its errno, which call of its kind, over an existing file, the reason
  // after the file's name
  struct Case {
    FileCall call;
    int error;
    int nth;
    bool existing;
    const char* reason;
  };
  const Case cases[] = {
      {FileCall::writable, EACCES, 1, true, ": Permission denied"},
      {FileCall::read_link, EACCES, 1, false, ": Permission denied"},
      {FileCall::create_new, EACCES, 1, false, ": Permission denied"},
      {FileCall::create_new, EROFS, 1, true, ": Read-only file system"},
      {FileCall::create_new, ENOENT, 1, false, ": No such file or directory"},
      {FileCall::set_mode, EPERM, 1, true, ": Operation not permitted"},
      {FileCall::write, ENOSPC, 2, false, ": No space left on device"},
      {FileCall::write, EDQUOT, 1, true, ": Disk quota exceeded"},
      {FileCall::sync, EIO, 1, true, ": Input/output error"},
      {FileCall::close, ENOSPC, 1, false, ": No space left on device"},
      {FileCall::rename, EXDEV, 1, true, ": Invalid cross-device link"},
      {FileCall::touch, EPERM, 1, true, ": Operation not permitted"},  // holds its bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "call " << static_cast<int>(c.call) << " #" << c.nth);
    TempDir dir;
    const std::string target = dir.file("tune.sng.i");
    if (c.existing) write_file(target, c.call == FileCall::touch ? kNew : kOld);
    std::string name = target;
    if (c.call == FileCall::read_link) {
      name = dir.file("link.i");
      fs::create_symlink("tune.sng.i", name);
    }
    FailingFileSystem file_system;
    file_system.limit_writes(4);
    file_system.fail(c.call, c.error, c.nth);
    const Status status = write_one(name, kNew, file_system);
    ASSERT_FALSE(status.is_ok());
    EXPECT_EQ(status.message(), "Error writing file!");
    EXPECT_EQ(status.reason(), "cannot write " + name + c.reason);
  }
}

// A run's three files, all replacing older ones: the module beside the song and two sample
// files in the kit's folder, so that two folders receive files.
class FileWriterBatch : public ::testing::Test {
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
    return write_files(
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

TEST_F(FileWriterBatch, WritesAllFilesSharingTheFlushesAndSyncsEachFolderOnce) {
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
  EXPECT_TRUE(write_files({}, nullptr, untouched).is_ok());
  EXPECT_TRUE(untouched.history().empty());
}

TEST_F(FileWriterBatch, AFailingFileLeavesItselfAndTheLaterFilesAsTheyWere) {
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
      EXPECT_EQ(status.reason(), "cannot write " + targets[before] + ": " + std::strerror(error));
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

TEST_F(FileWriterBatch, DevicesAreWrittenDirectlyInTheirPlace) {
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

TEST_F(FileWriterBatch, FilesThatHoldTheirBytesAlreadyAreLeftInPlaceWithTheirTimesSet) {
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

TEST_F(FileWriterBatch, OnlyTheVeryBytesCountAsHeldAlready) {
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

TEST_F(FileWriterBatch, AFileLeftInPlaceThatCannotBeDatedFailsLikeARename) {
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

}  // namespace
}  // namespace convzbl
