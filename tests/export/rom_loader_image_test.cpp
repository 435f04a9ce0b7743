// The committed image of the cartridge loader is what pasmo assembles from its source now: a
// change to loader.asm without regenerating the image fails here. Skipped without pasmo
// unless CONVZBL_REQUIRE_PASMO=1 (as in CI).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

TEST(RomLoaderImageTest, CommittedSourceIsWhatPasmoAssemblesNow) {
  if (std::system("command -v pasmo >/dev/null 2>&1") != 0) {
    const char* required = std::getenv("CONVZBL_REQUIRE_PASMO");
    if (required != nullptr && std::string(required) == "1") FAIL() << "pasmo is not on PATH";
    GTEST_SKIP() << "pasmo is not on PATH";
  }
  TempDir dir;
  const std::string source_dir = CONVZBL_SOURCE_DIR;
  const ProgramRun run = run_program(
      dir, "bash", {source_dir + "/replayer/rom/generate_loader_image.sh", dir.file("now.cpp")});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(read_file(dir.file("now.cpp")),
            read_file(source_dir + "/src/export/rom_loader_image.cpp"))
      << "run replayer/rom/generate_loader_image.sh";
}

}  // namespace
}  // namespace convzbl
