// What both programs tell the user on standard error: warnings of arguments they ignore or
// read otherwise than they look, and for every failure the file and the reason. Standard
// output and the exit status of each case are stated too: they are what they were before
// standard error said anything, so scripts that read them see no change.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demos/first_light_song.h"
#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "support/bench_songs.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;
using namespace convzbl::demos;

using Args = std::vector<std::string>;

const std::string kBanner = "Zembrel SCC+ song converter - v0.55\n";

// A case's standard output: stated whole, or as the output of a command line without the
// arguments the case warns of, when the two runs must agree (a check's size report is long).
struct Case {
  Args args;
  int status;
  std::string output;  // the whole standard output, when `same_as` is empty
  Args same_as;
  std::string errors;  // the whole standard error
};

class Diagnostics : public ::testing::Test {
 protected:
  void SetUp() override {
    write("demo.sng", build_song(first_light_song()));
    write("demo.smp", build_kit(first_light_kit()));
    SongLayout layout;
    const Bytes song = build_song(first_light_song(), &layout);
    cut_at_ = layout.track_starts[1];
    write("cut.sng", Bytes(song.begin(), song.begin() + cut_at_ + 2));
    SongDescription flagged = first_light_song();
    flagged.flag_byte = 0x80;
    write("flagged.sng", build_song(flagged));
    KitDescription not_a_kit;
    not_a_kit.magic = "KIT";
    write("other.smp", build_kit(not_a_kit));
  }

  void write(const std::string& name, const Bytes& bytes) { write_file(dir.file(name), bytes); }

  void expect(const std::string& binary, const Case& c) {
    const std::string name = c.args.empty() ? "(none)" : c.args.back();
    const ProgramRun result = run_program(dir, binary, c.args);
    EXPECT_EQ(result.status, c.status) << name << "\n" << result.output << result.errors;
    EXPECT_EQ(result.errors, c.errors) << name;
    if (c.same_as.empty()) {
      EXPECT_EQ(result.output, c.output) << name;
    } else {
      const ProgramRun plain = run_program(dir, binary, c.same_as);
      EXPECT_EQ(plain.errors, "") << name;
      EXPECT_EQ(result.output, plain.output) << name;
    }
  }

  std::size_t cut_at_ = 0;
  TempDir dir;
};

std::string cut_message(std::size_t at) {
  return "Song file ends early: event of track 1 at byte offset " + std::to_string(at) +
         " is cut off";
}

TEST_F(Diagnostics, ConvzblWarnsOfArgumentsItIgnoresOrReadsOtherwise) {
  const std::string okido = "Okido!\n";
  const Case cases[] = {
      {{"demo.sng", "demo.smp", "-v9", "-k"},
       0,
       "",
       {"demo.sng", "demo.smp", "-v"},
       "convzbl: warning: -v9: fewer than two level characters; both levels are 3\n"
       "convzbl: warning: -k: unknown option, ignored\n"},
      {{"demo.sng", "demo.smp", "-pXYZ1", "-qx", "--version"},
       0,
       "",
       {"demo.sng", "demo.smp", "-p0001", "-q"},
       "convzbl: warning: -pXYZ1: 'X', 'Y', 'Z' are not hex digits and count as 0; the phase "
       "address is 0001h\n"
       "convzbl: warning: -qx: -q takes no text; \"x\" is ignored (each option is an argument of "
       "its own)\n"
       "convzbl: warning: --version: asked for only as the first argument; ignored\n"},
      {{"demo.sng", "demo.smp", "-i", "1"},
       0,
       "",
       {"demo.sng", "demo.smp"},
       "convzbl: warning: -i: no sample digits follow the letter; no sample is marked\n"
       "convzbl: warning: 1: ignored: values follow the option letter without a blank (-i1)\n"},
      // Without a kit the song's samples have no data: the module is written alone.
      {{"demo.sng", "-r", "demo.smp"},
       0,
       kBanner + okido,
       {},
       "convzbl: warning: demo.smp: ignored: the kit file is the second argument, before any "
       "option\n"
       "convzbl: warning: demo.sng starts kit samples 0, 1, but no sample kit was given (the "
       "second argument)\n"},
      {{"demo.sng", "other.smp"},
       0,
       kBanner + okido,
       {},
       "convzbl: warning: other.smp is not a sample kit (it does not begin with \"ZBL\"); the song "
       "is converted without samples\n"
       "convzbl: warning: demo.sng starts kit samples 0, 1, but other.smp is not a sample kit\n"},
      // A file that is not a song still ends the run quietly on standard output.
      {{"flagged.sng"},
       0,
       kBanner,
       {},
       "convzbl: warning: flagged.sng is not a song (it does not begin with \"ZBL\", or bit 7 of "
       "its flag byte is set); nothing is converted\n"},
  };
  for (const Case& c : cases) expect(CONVZBL_BINARY, c);

  // A clean run says nothing on standard error.
  const ProgramRun clean = run_program(dir, CONVZBL_BINARY, {"demo.sng", "demo.smp", "-v70"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.output, kBanner + okido + okido + okido);
  EXPECT_EQ(clean.errors, "");
}

TEST_F(Diagnostics, ConvzblNamesTheFileOfEveryFailure) {
  SongDescription too_long = cycling_song(1);
  too_long.pattern(0).row_count = 255;  // 3,825 ticks: too long for a part and a wave list
  write("long.sng", build_song(too_long));
  const ProgramRun long_run = run_program(dir, CONVZBL_BINARY, {"long.sng"});
  ASSERT_EQ(long_run.status, 1);
  const std::string long_message = long_run.output.substr(kBanner.size());
  write("empty.sng", {});
  std::filesystem::create_directory(dir.file("folder"));
  std::filesystem::create_directory(dir.file("demo.sng.i"));
  const Case cases[] = {
      {{"cut.sng"},
       1,
       kBanner + cut_message(cut_at_) + "\n",
       {},
       "convzbl: cut.sng: " + cut_message(cut_at_) + "\n"},
      {{""},
       1,
       kBanner + "No inputfile\n",
       {},
       "convzbl: no song file: the first argument is empty\n"},
      {{"missing.sng"},
       1,
       kBanner + "Error opening file:missing.sng\n",
       {},
       "convzbl: cannot open missing.sng: No such file or directory\n"},
      {{"empty.sng"},
       1,
       kBanner + "Filesize error\n",
       {},
       "convzbl: cannot read empty.sng: it is empty\n"},
      {{"demo.sng", "folder"},
       1,
       kBanner + "Filesize error\n",
       {},
       "convzbl: folder is a directory\n"},
      {{"demo.sng", "demo.smp", "-r"},
       1,
       kBanner + "Error writing file!\n",
       {},
       "convzbl: demo.sng.i is a directory\n"},
      // A conversion beyond the converter's capacities names the song.
      {{"long.sng"}, 1, kBanner + long_message, {}, "convzbl: long.sng: " + long_message},
  };
  for (const Case& c : cases) expect(CONVZBL_BINARY, c);
}

TEST_F(Diagnostics, ConvzblAnswersHelpAndVersionAsTheFirstArgument) {
  for (const char* help : {"--help", "-h"}) {
    const ProgramRun result = run_program(dir, CONVZBL_BINARY, {help, "demo.sng"});
    EXPECT_EQ(result.status, 0) << help;
    EXPECT_EQ(result.errors, "") << help;
    EXPECT_EQ(
        result.output.rfind(kBanner + "Usage: convzbl songfile [samplekitfile] [arguments]\n", 0),
        0u)
        << result.output;
    // One line for each option letter, and for the two requests.
    for (const char* option :
         {"  -2 ", "  -e ", "  -iDIGITS ", "  -m ", "  -oDIGITS ", "  -pHHHH ", "  -q ", "  -r ",
          "  -vSP ", "  -x ", "  --help, -h ", "  --version "}) {
      EXPECT_NE(result.output.find(std::string("\n") + option), std::string::npos) << option;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("demo.sng.i")));
  }
  const ProgramRun version = run_program(dir, CONVZBL_BINARY, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, kBanner);
  EXPECT_EQ(version.errors, "");
}

TEST_F(Diagnostics, ZblcheckWarnsOfArgumentsAndNamesTheFilesOfItsFailures) {
  ASSERT_EQ(run_program(dir, CONVZBL_BINARY, {"demo.sng", "demo.smp"}).status, 0);
  // A verdict that the module differs, and a module the assembler refuses, are repeated on
  // standard error with the module they concern.
  const ProgramRun differs =
      run_program(dir, ZBLCHECK_BINARY, {"demo.sng", "demo.smp", "-2", "--module", "demo.sng.i"});
  EXPECT_EQ(differs.status, 1);
  const std::size_t verdict = differs.output.rfind("Differs: ");
  ASSERT_NE(verdict, std::string::npos) << differs.output;
  EXPECT_EQ(differs.errors, "zblcheck: demo.sng.i: " + differs.output.substr(verdict));
  const ProgramRun refused = run_program(dir, ZBLCHECK_BINARY, {"demo.sng", "demo.smp", "-pFF00"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errors,
            "zblcheck: the module of demo.sng, converted in memory: Section sccpatlist runs past "
            "address FFFFh: the assembler refuses the module (\"Value out of range\")\n");
  std::filesystem::remove(dir.file("demo.sam1"));
  write("bad.i", Bytes{'j', 'u', 'n', 'k', ' ', 'l', 'i', 'n', 'e', '\r', '\n'});
  std::filesystem::create_directory(dir.file("out.vgm"));
  const std::string not_a_song =
      "flagged.sng is not a song (it does not begin with \"ZBL\", or bit 7 of its flag byte is "
      "set); nothing is converted";
  const std::string bad_line = "Module line 1: unknown statement line: \"junk line\"";
  const std::string missing_sample =
      "SCC channel 4, position 1: Sample 1 is played but its sample file is missing";
  const Case cases[] = {
      {{"demo.sng", "demo.smp", "-v9", "-k"},
       0,
       "",
       {"demo.sng", "demo.smp", "-v"},
       "zblcheck: warning: -v9: fewer than two level characters; both levels are 3\n"
       "zblcheck: warning: -k: unknown option, ignored\n"},
      {{"demo.sng", "demo.smp", "-i", "1"},
       0,
       "",
       {"demo.sng", "demo.smp"},
       "zblcheck: warning: -i: no sample digits follow the letter; no sample is marked\n"
       "zblcheck: warning: 1: ignored: values follow the option letter without a blank (-i1)\n"},
      {{"flagged.sng"},
       1,
       "Not a song the converter accepts: nothing to check\n",
       {},
       "zblcheck: " + not_a_song + "\n"},
      {{"cut.sng"},
       1,
       cut_message(cut_at_) + "\n",
       {},
       "zblcheck: cut.sng: " + cut_message(cut_at_) + "\n"},
      {{"demo.sng", "demo.smp", "--module", "bad.i"},
       1,
       bad_line + "\n",
       {},
       "zblcheck: bad.i: " + bad_line + "\n"},
      {{"demo.sng", "demo.smp", "--module", "demo.sng.i"},
       1,
       missing_sample + "\n",
       {},
       "zblcheck: cannot open demo.sam1: No such file or directory\n"},
      // A kit after an option is no kit, and the song's samples then have no data.
      {{"demo.sng", "-r", "demo.smp"},
       1,
       "SCC channel 4, position 0: Sample 0 is played but its sample file is missing\n",
       {},
       "zblcheck: warning: demo.smp: ignored: the kit file is the second argument, before any "
       "option\n"
       "zblcheck: warning: demo.sng starts kit samples 0, 1, but no sample kit was given (the "
       "second argument)\n"
       "zblcheck: the module of demo.sng, converted in memory: SCC channel 4, position 0: "
       "Sample 0 is played but its sample file is missing\n"},
  };
  for (const Case& c : cases) expect(ZBLCHECK_BINARY, c);

  // A clean check says nothing on standard error.
  const ProgramRun clean = run_program(dir, ZBLCHECK_BINARY, {"demo.sng", "demo.smp", "-v70"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.errors, "");

  // A listening file that cannot be written ends the report that comes before it.
  const ProgramRun vgm =
      run_program(dir, ZBLCHECK_BINARY, {"demo.sng", "demo.smp", "--vgm", "out.vgm"});
  EXPECT_EQ(vgm.status, 1);
  const std::string last =
      "Every tick of every channel matches: 248 ticks in 4 positions\n"
      "Error writing file!\n";
  ASSERT_GE(vgm.output.size(), last.size());
  EXPECT_EQ(vgm.output.substr(vgm.output.size() - last.size()), last);
  EXPECT_EQ(vgm.errors, "zblcheck: out.vgm is a directory\n");

  // With nothing to check, the usage, and a line for standard error.
  const ProgramRun none = run_program(dir, ZBLCHECK_BINARY, {});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.output.rfind("Usage: zblcheck songfile", 0), 0u);
  EXPECT_EQ(none.errors, "zblcheck: nothing to check: the first argument names the song file\n");
}

}  // namespace
}  // namespace convzbl
