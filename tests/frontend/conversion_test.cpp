// Whole conversions through the program: the module that lands in the output file and the
// sample files written next to the kit.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/demo_song.h"
#include "support/run_program.h"
#include "support/song_builder.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

const std::string kBanner = "Zembrel SCC+ song converter - v0.55\n";

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and no
// output of one can satisfy the checks of another.
class Conversion : public ::testing::Test {
 protected:
  ProgramRun run(const std::vector<std::string>& args) {
    return run_program(dir, CONVZBL_BINARY, args);
  }
  // Bytes are copied one for one, so the CR LF pairs the tests look for stay visible.
  std::string text(const std::string& name) const {
    const Bytes bytes = read_file(dir.file(name));
    return std::string(bytes.begin(), bytes.end());
  }
  void write(const std::string& name, const Bytes& bytes) { write_file(dir.file(name), bytes); }

  // Only the fields set here differ from the builder's defaults. Both tests share this song, so a
  // change to its title must also be made in the expected header.
  static SongDescription short_song() {
    SongDescription song;
    song.title = "Short";
    song.speed = 0x22;
    song.pattern(0).row_count = 4;
    song.pattern(0).tracks[0] = {masked_event(0, 0x91, {0x00, 0x31, 0x0F})};
    song.macro(0, 0) = row_macro({{0x00, 0x01, 0x01}}, 0xFD);
    song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
    song.waveform(0) = ramp_waveform(-64, 4);
    return song;
  }

  TempDir dir;
};

TEST_F(Conversion, SongModuleCarriesTitleNamesAndPhaseAddress) {
  write("tune.sng", build_song(short_song()));
  ProgramRun result = run({"tune.sng"});
  ASSERT_EQ(result.status, 0);
  ASSERT_EQ(result.output, kBanner + "Okido!\n");
  std::string module = text("tune.sng.i");
  // The title is padded with spaces to a fixed 32 characters: 5 for the word and 27 blanks.
  const std::string title = "Short" + std::string(27, ' ');
  const std::string head = "; Zembrel replay format \r\n; song title: " + title + "\r\n\r\n";
  EXPECT_EQ(module.substr(0, head.size()), head);
  EXPECT_NE(module.find("\r\n  module song\r\n"), std::string::npos);
  EXPECT_NE(module.find("\r\n  output tune.wd\r\n"), std::string::npos);
  EXPECT_NE(module.find("\r\n  output tune.sd\r\n"), std::string::npos);
  EXPECT_NE(module.find("\r\n  phase 04000h\r\n"), std::string::npos);
  // The last 14 characters are two spaces, the 9-letter word, one space and CR LF, so nothing may
  // follow the end marker.
  EXPECT_EQ(module.substr(module.size() - 14), "  endmodule \r\n");

  // The same output name is written again, so the text must be read anew. The mixed-case digits
  // 12aB come out in upper case with a leading zero, and the default address must be gone.
  result = run({"tune.sng", "-p12aB"});
  ASSERT_EQ(result.status, 0);
  module = text("tune.sng.i");
  EXPECT_NE(module.find("\r\n  phase 012ABh\r\n"), std::string::npos);
  EXPECT_EQ(module.find("phase 04000h"), std::string::npos);
}

TEST_F(Conversion, EffectModeWritesTheEffectModule) {
  write("fx.sng", build_song(short_song()));
  const ProgramRun result = run({"fx.sng", "-x"});
  ASSERT_EQ(result.status, 0);
  ASSERT_EQ(result.output, kBanner + "Okido!\n");
  const std::string module = text("fx.sng.i");
  // 36 is the length of the expected text: 20 characters, CR LF, then 14 up to where the title
  // starts.
  EXPECT_EQ(module.substr(0, 36), "; Zembrel sfx format\r\n; song title: ");
  EXPECT_NE(module.find("\r\n  module sfx0\r\n"), std::string::npos);
  EXPECT_EQ(module.find("module song"), std::string::npos);
}

}  // namespace
}  // namespace convzbl
