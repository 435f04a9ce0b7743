/*
 * Loads real files from a temporary folder and checks both outcomes of load_file: the complete
 * contents on success, or a status with a message, a more detailed reason and an emptied buffer on
 * failure.
 */
#include "files/file_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/file_system.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using convzbl::testing::TempDir;
using convzbl::testing::write_file;

TEST(FileReader, LoadsTheWholeFile) {
  TempDir dir;
  // 70000 bytes is more than a 16-bit length can count, so a size cut to 16 bits would show.
  std::vector<uint8_t> content(70000);
  // As 7 is odd, the pattern passes through all 256 byte values before it repeats.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 7);
  write_file(dir.file("song.sng"), content);
  // Starts with stale bytes to prove that loading replaces the buffer's contents instead of
  // appending to them.
  std::vector<uint8_t> bytes = {1, 2, 3};
  const Status status = load_file(dir.file("song.sng"), bytes);
  ASSERT_TRUE(status.is_ok()) << status.message();
  EXPECT_EQ(bytes, content);
}

// The system's device that reads as nothing.
const std::string kNullDevice = is_path_separator('\\') ? "NUL" : "/dev/null";

TEST(FileReader, LoadFailuresNameTheFileAndWhy) {
  TempDir dir;
  write_file(dir.file("empty"), {});
  std::filesystem::create_directory(dir.file("folder"));
  struct Case {
    std::string name, message, reason;
  };
  const Case cases[] = {
      {dir.file("missing.sng"), "Error opening file:" + dir.file("missing.sng"),
       "cannot open " + dir.file("missing.sng") + ": No such file or directory"},
      {dir.file("empty"), "Filesize error", "cannot read " + dir.file("empty") + ": it is empty"},
      {dir.file("folder"), "Filesize error", dir.file("folder") + " is a directory"},
      {kNullDevice, "Filesize error", "cannot read " + kNullDevice + ": it is not a regular file"},
  };
  for (const Case& c : cases) {
    if (c.name == "/dev/null" && !std::filesystem::exists(c.name)) continue;
    // The leftover byte gives the final emptiness check meaning: a failed load must clear the
    // buffer, not just leave it alone.
    std::vector<uint8_t> bytes = {1};
    const Status status = load_file(c.name, bytes);
    ASSERT_FALSE(status.is_ok()) << c.name;
    EXPECT_EQ(status.message(), c.message);
    EXPECT_EQ(status.reason(), c.reason);
    EXPECT_TRUE(bytes.empty());
  }
}

}  // namespace
}  // namespace convzbl
