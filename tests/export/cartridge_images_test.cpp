// The committed images of the cartridge loader and of the replay routine are what pasmo
// assembles from their sources now: a change to either without regenerating fails here. Skipped
// without pasmo unless CONVZBL_REQUIRE_PASMO=1 (as in CI).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

TEST(CartridgeImagesTest, CommittedSourcesAreWhatPasmoAssemblesNow) {
  if (std::system("command -v pasmo >/dev/null 2>&1") != 0) {
    const char* required = std::getenv("CONVZBL_REQUIRE_PASMO");
    if (required != nullptr && std::string(required) == "1") FAIL() << "pasmo is not on PATH";
    GTEST_SKIP() << "pasmo is not on PATH";
  }
  TempDir dir;
  const std::string source_dir = CONVZBL_SOURCE_DIR;
  const ProgramRun run = run_program(
      dir, "bash", {source_dir + "/replayer/rom/generate_images.sh", dir.path().string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const char* image : {"rom_loader_image.cpp", "rom_routine_image.cpp"}) {
    EXPECT_EQ(read_file(dir.file(image)), read_file(source_dir + "/src/export/" + image))
        << "run replayer/rom/generate_images.sh";
  }
}

}  // namespace
}  // namespace convzbl
