// The portable sources of converted songs, assembled by a plain Z80 assembler (pasmo), give
// the bytes of the binaries. Skipped where pasmo is not installed, unless the environment sets
// CONVZBL_REQUIRE_PASMO=1 (as CI does), where a missing assembler fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "check/module_text_parser.h"
#include "demos/demo_effects.h"
#include "demos/demo_song.h"
#include "export/module_binaries.h"
#include "export/portable_source.h"
#include "support/bench_songs.h"
#include "support/converted_module.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

// Only the exact value 1 makes pasmo mandatory. The null test has to come first, because a string
// cannot be built from a null pointer.
bool pasmo_required() {
  const char* required = std::getenv("CONVZBL_REQUIRE_PASMO");
  return required != nullptr && std::string(required) == "1";
}

bool pasmo_installed() {
  return std::system("command -v pasmo >/dev/null 2>&1") == 0;
}

struct Case {
  const char* what;
  SongDescription song;
  std::vector<std::string> options;
};

// Both writers work from the same parsed image, so a mismatch points at the source text or its
// assembly rather than at two differing conversions.
TEST(PortableSourceAssembly, PasmoGivesTheBinaries) {
  if (!pasmo_installed()) {
    // FAIL returns from the test, so the skip below is reached only when pasmo is optional.
    if (pasmo_required()) FAIL() << "pasmo is not on PATH";
    GTEST_SKIP() << "pasmo is not on PATH";
  }
  const KitDescription kit = demo_kit();
  const std::vector<Case> cases = {
      {"demo", demo_song(), {}},
      {"demo -m", demo_song(), {"-m"}},
      {"demo -m -p0100", demo_song(), {"-m", "-p0100"}},
      {"busy -p8000 -2 -q", busy_song(3), {"-p8000", "-2", "-q"}},
      {"busy -m -pC000", busy_song(2), {"-m", "-pC000"}},
      {"no waveforms -m", SongDescription{}, {"-m", "-p9000"}},
      {"demo -x", demo_song(), {"-x"}},
      {"demo -i1", demo_song(), {"-i1"}},
      {"effects -x", effects_song(), {"-x"}},
      {"busy -x -r", busy_song(2), {"-x", "-r"}},
  };
  for (const Case& c : cases) {
    // Adds the case name to each failure; a failed ASSERT ends the whole test, leaving later cases
    // unrun.
    SCOPED_TRACE(c.what);
    ModuleImage image;
    const Status parsed = parse_module_text(converted(c.song, "tune.sng", c.options, &kit), image);
    ASSERT_TRUE(parsed.is_ok()) << parsed.message();
    std::vector<NamedBytes> binaries, sources;
    ASSERT_TRUE(module_binaries(image, "tune.sng.i", binaries).is_ok());
    ASSERT_TRUE(portable_sources(image, "tune.sng.i", sources).is_ok());
    // Files are paired by index below, so the counts must agree first.
    ASSERT_EQ(binaries.size(), sources.size());
    TempDir dir;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
      EXPECT_EQ(sources[i].name, binaries[i].name + ".asm");
      write_file(dir.file(sources[i].name), sources[i].bytes);
      const ProgramRun run = run_program(dir, "pasmo", {"--bin", sources[i].name, "assembled.bin"});
      // Each source of a case assembles to the same assembled.bin, so a failed run must stop here,
      // or the previous source's output could be compared instead.
      ASSERT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(read_file(dir.file("assembled.bin")), binaries[i].bytes) << binaries[i].name;
      bytes += binaries[i].bytes.size();
    }
    // With no files, or only empty ones, the loop would prove nothing, so each case must compare
    // at least one byte.
    EXPECT_GT(bytes, 0u);
  }
}

}  // namespace
}  // namespace convzbl
