/*
 * Checks the names derived from a song or kit path: the output name, the kit's base name and the
 * sample names built on that base.
 */
#include "conversion/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace convzbl {
namespace {

TEST(FileNames, OutputKitBaseAndSampleNames) {
  EXPECT_EQ(output_file_name("tune.sng"), "tune.sng.i");
  EXPECT_EQ(output_file_name("tune.abc"), "tune.abc.i");
  EXPECT_EQ(output_file_name("dir/tune"), "dir/tune.i");

  // The base ends at the first dot after any leading ./ or ../ parts, even inside a directory
  // name.
  const std::pair<std::string, std::string> bases[] = {
      {"kits.v2/drums.kit", "kits"},
      {"drums.smp", "drums"},
      {"drums", "drums"},
      {"drums.a.b", "drums"},
      {"./drums.smp", "./drums"},
      {"../kits/drums.smp", "../kits/drums"},
      {"./../k.v/a.smp", "./../k"},
      {"/data/kits/drums.smp", "/data/kits/drums"},
  };
  for (const auto& [kit, base] : bases) EXPECT_EQ(kit_base_name(kit), base) << kit;

  // The number becomes one lowercase hex digit.
  EXPECT_EQ(sample_file_name("kits", 0), "kits.sam0");
  EXPECT_EQ(sample_file_name("kits", 10), "kits.sama");
  EXPECT_EQ(sample_file_name("./k", 15), "./k.samf");
}

}  // namespace
}  // namespace convzbl
