#include "files/safe_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "support/failing_file_system.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

namespace fs = std::filesystem;
using namespace convzbl::testing;
using Bytes = std::vector<uint8_t>;

const Bytes kOld = {'o', 'l', 'd', '\r', '\n'};
const Bytes kNew = {'n', 'e', 'w', ' ', 'm', 'o', 'd', 'u', 'l', 'e', '\r', '\n'};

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

// File names in a folder, sorted: shows that no temporary was left behind.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SafeFileWriter, ReplacesAFileKeepingItsPermissions) {
  TempDir dir;
  const std::string target = dir.file("song.i");
  write_file(target, kOld);
  ::chmod(target.c_str(), 0640);
  FailingFileSystem file_system;
  ASSERT_TRUE(write_file_safely(target, kNew, file_system).is_ok());
  EXPECT_EQ(read_file(target), kNew);
  EXPECT_EQ(mode_of(target), 0640u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"song.i"});
  // The data reached the disk before the temporary took the target's place.
  EXPECT_EQ(file_system.calls(FileCall::sync), 1);
  EXPECT_EQ(file_system.calls(FileCall::rename), 1);
  ASSERT_EQ(file_system.created().size(), 1u);
  EXPECT_EQ(fs::path(file_system.created()[0]).parent_path(), dir.path());
}

TEST(SafeFileWriter, NewFilesGetThePlainCreateModeAndPartialWritesAreContinued) {
  TempDir dir;
  FailingFileSystem file_system;
  file_system.limit_writes(5);
  const std::string target = dir.file("new.i");
  ASSERT_TRUE(write_file_safely(target, kNew, file_system).is_ok());
  EXPECT_EQ(read_file(target), kNew);
  EXPECT_EQ(mode_of(target), 0666u & ~current_umask());
  EXPECT_EQ(file_system.calls(FileCall::write), 3);

  ASSERT_TRUE(write_file_safely(dir.file("empty.i"), {}).is_ok());
  EXPECT_EQ(fs::file_size(dir.file("empty.i")), 0u);
}

TEST(SafeFileWriter, AnyFailureLeavesTheOldFileAndNoTemporary) {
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
      const Status status = write_file_safely(target, kNew, file_system);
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

TEST(SafeFileWriter, TemporaryNamesNeverClashWithExistingFiles) {
  TempDir dir;
  const std::string target = dir.file("song.i");
  // Leftovers carrying the first temporary names this process would pick.
  const std::string stem = dir.file(".song.i." + std::to_string(::getpid()) + "-");
  write_file(stem + "0.tmp", kOld);
  write_file(stem + "1.tmp", kOld);
  FailingFileSystem file_system;
  ASSERT_TRUE(write_file_safely(target, kNew, file_system).is_ok());
  EXPECT_EQ(read_file(target), kNew);
  EXPECT_EQ(read_file(stem + "0.tmp"), kOld);
  EXPECT_EQ(read_file(stem + "1.tmp"), kOld);
  EXPECT_EQ(file_system.created().size(), 3u);
  EXPECT_EQ(names_in(dir.path()).size(), 3u);

  // A long name is cut inside the temporary's name, so the temporary fits where it does.
  const std::string long_name(250, 'n');
  ASSERT_TRUE(write_file_safely(dir.file(long_name), kNew).is_ok());
  EXPECT_EQ(read_file(dir.file(long_name)), kNew);
}

TEST(SafeFileWriter, SymbolicLinksAreFollowedAndKept) {
  TempDir dir;
  fs::create_directory(dir.path() / "store");
  fs::create_directory(dir.path() / "work");
  write_file(dir.file("store/song.i"), kOld);
  ::chmod(dir.file("store/song.i").c_str(), 0600);
  fs::create_symlink("../store/song.i", dir.path() / "work/song.i");
  fs::create_symlink("work/song.i", dir.path() / "chain.i");  // a link to a link

  FailingFileSystem file_system;
  ASSERT_TRUE(write_file_safely(dir.file("chain.i"), kNew, file_system).is_ok());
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
  ASSERT_TRUE(write_file_safely(dir.file("dangling.i"), kNew).is_ok());
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.i"));
  EXPECT_EQ(read_file(dir.file("store/later.i")), kNew);

  // A loop of links cannot be written, as a plain open would find too.
  fs::create_symlink("loop_b.i", dir.path() / "loop_a.i");
  fs::create_symlink("loop_a.i", dir.path() / "loop_b.i");
  const Status status = write_file_safely(dir.file("loop_a.i"), kNew);
  ASSERT_FALSE(status.is_ok());
  EXPECT_EQ(status.message(), "Error writing file!");
}

TEST(SafeFileWriter, FoldersAndMissingFoldersCannotBeWritten) {
  TempDir dir;
  fs::create_directory(dir.path() / "folder.i");
  for (const std::string& name : {dir.file("folder.i"), dir.file("none/song.i")}) {
    const Status status = write_file_safely(name, kNew);
    ASSERT_FALSE(status.is_ok()) << name;
    EXPECT_EQ(status.message(), "Error writing file!");
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder.i"));
  EXPECT_FALSE(fs::exists(dir.path() / "none"));
}

TEST(SafeFileWriter, DevicesAndPipesAreWrittenDirectly) {
  if (fs::exists("/dev/null")) {
    FailingFileSystem file_system;
    ASSERT_TRUE(write_file_safely("/dev/null", kNew, file_system).is_ok());
    EXPECT_EQ(file_system.calls(FileCall::create_new), 0);
    EXPECT_EQ(file_system.calls(FileCall::open_truncated), 1);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
  if (fs::exists("/dev/full")) {
    const Status status = write_file_safely("/dev/full", kNew);
    ASSERT_FALSE(status.is_ok());
    EXPECT_EQ(status.message(), "Error writing file!");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }

  TempDir dir;
  const std::string pipe = dir.file("pipe.i");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Bytes received;
  std::thread reader([&] { received = read_file(pipe); });
  const Status status = write_file_safely(pipe, kNew);
  reader.join();
  ASSERT_TRUE(status.is_ok());
  EXPECT_EQ(received, kNew);
  EXPECT_TRUE(fs::is_fifo(pipe));

  FailingFileSystem file_system;
  file_system.fail(FileCall::open_truncated, EACCES);
  EXPECT_FALSE(write_file_safely("/dev/null", kNew, file_system).is_ok());
}

}  // namespace
}  // namespace convzbl
