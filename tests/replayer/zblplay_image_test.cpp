// The committed image of the replay routine is what pasmo assembles from its source now: an
// edit of the routine that was not followed by replayer/make_image.sh fails here.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string contents(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ZblplayImage, CommittedImageIsTheAssembledSource) {
  const std::string committed = contents(ZBLPLAY_COMMITTED_IMAGE);
  const std::string assembled = contents(ZBLPLAY_ASSEMBLED_IMAGE);
  ASSERT_FALSE(assembled.empty());
  EXPECT_TRUE(committed == assembled)
      << "replayer/zblplay_image.inc is stale: run replayer/make_image.sh";
}

}  // namespace
