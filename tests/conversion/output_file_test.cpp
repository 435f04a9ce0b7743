/*
 * Checks that text gathered in an OutputBuffer reaches the disk whole or not at all. The cases go
 * through write_output_file, which queues the buffer with add_output_file and hands the one-file
 * batch to write_files; an error while queueing ends it before write_files runs. Real paths cover
 * success and targets that cannot be written, while FailingFileSystem makes a chosen call fail.
 */
#include "conversion/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/failing_file_system.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using convzbl::testing::FailingFileSystem;
using convzbl::testing::FileCall;
using convzbl::testing::read_file;
using convzbl::testing::TempDir;
using convzbl::testing::write_file;

// A text longer than the capacity is not reported here; it shows only in overflowed() of the
// returned buffer.
OutputBuffer buffer_with(const std::string& text, uint32_t capacity = 64) {
  OutputBuffer out(capacity);
  out.append(text.c_str());
  return out;
}

// The buffer as the one file of a batch, as a run writes it.
Status write_output_file(const std::string& name, const OutputBuffer& out,
                         FileSystem& file_system = system_file_system()) {
  std::vector<OutputFile> files;
  const Status status = add_output_file(name, out, files);
  if (!status.is_ok()) return status;
  return write_files(files, nullptr, file_system);
}

TEST(OutputFile, WritesTheFilledPartOfTheBuffer) {
  TempDir dir;
  // The old content is longer than the new six bytes, so overwriting it in place without
  // shortening would leave 94 of the x bytes behind.
  write_file(dir.file("out.i"), std::vector<uint8_t>(100, 'x'));  // replaced whole
  const Status status = write_output_file(dir.file("out.i"), buffer_with("db 0\r\n"));
  ASSERT_TRUE(status.is_ok()) << status.message();
  EXPECT_EQ(read_file(dir.file("out.i")), (std::vector<uint8_t>{'d', 'b', ' ', '0', '\r', '\n'}));

  // An empty buffer still creates its file, with length 0.
  ASSERT_TRUE(write_output_file(dir.file("empty.i"), OutputBuffer(8)).is_ok());
  EXPECT_TRUE(std::filesystem::exists(dir.file("empty.i")));
  EXPECT_EQ(std::filesystem::file_size(dir.file("empty.i")), 0u);
}

TEST(OutputFile, WriteFailures) {
  TempDir dir;
  Status status = write_output_file(dir.file("no/such/dir.i"), buffer_with("x"));
  ASSERT_FALSE(status.is_ok());
  EXPECT_EQ(status.message(), "Error writing file!");

  if (std::filesystem::exists("/dev/full")) {
    // Opening succeeds; the data only fails to land when it is flushed.
    status = write_output_file("/dev/full", buffer_with("some text"));
    ASSERT_FALSE(status.is_ok());
    EXPECT_EQ(status.message(), "Error writing file!");
    // The failure must not remove the target itself.
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  }

  // Ten characters go into 8 bytes, so add_output_file refuses the buffer and nothing is queued
  // for writing.
  OutputBuffer overflowed = buffer_with("0123456789", 8);
  ASSERT_TRUE(overflowed.overflowed());
  std::vector<OutputFile> files;
  status = add_output_file(dir.file("big.i"), overflowed, files);
  ASSERT_FALSE(status.is_ok());
  EXPECT_EQ(status.message(),
            "Output too large: it passes 8 bytes, so " + dir.file("big.i") + " is not written");
  EXPECT_TRUE(files.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.file("big.i")));
}

TEST(OutputFile, AFailedRewriteKeepsTheEarlierFile) {
  // Converted once, then again when the disk is full: the first module must survive.
  TempDir dir;
  ASSERT_TRUE(write_output_file(dir.file("song.i"), buffer_with("first run\r\n")).is_ok());
  // A full disk can show up at each of these three calls, so each is failed in turn with a fresh
  // file system.
  for (const FileCall call : {FileCall::write, FileCall::sync, FileCall::close}) {
    FailingFileSystem full_disk;
    full_disk.fail(call, ENOSPC);
    const Status status =
        write_output_file(dir.file("song.i"), buffer_with("second run\r\n"), full_disk);
    ASSERT_FALSE(status.is_ok());
    EXPECT_EQ(status.message(), "Error writing file!");
    const std::vector<uint8_t> kept = read_file(dir.file("song.i"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "first run\r\n");
  }
  // Only song.i is left, so the failed attempts dropped no partial file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace convzbl
