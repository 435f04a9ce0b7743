#pragma once
// Converts a song built from its description with the real program, in a fresh directory,
// and returns the module file it wrote:
//
//   const std::string module = converted(song, "tune.sng", {"-m"});
//
// The kit, when given, is written as kit.smp and passed as the second argument. A run that
// does not end with status 0 fails the calling test, and so does a module that does not play
// what the song plays (the written module and sample files are decoded and compared).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "support/round_trip.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl::testing {

using namespace convzbl::demos;

inline std::string converted(const SongDescription& song, const std::string& file_name,
                             const std::vector<std::string>& options = {},
                             const KitDescription* kit = nullptr) {
  TempDir dir;
  write_file(dir.file(file_name), build_song(song));
  std::vector<std::string> args = {file_name};
  if (kit) {
    write_file(dir.file("kit.smp"), build_kit(*kit));
    args.push_back("kit.smp");
  }
  args.insert(args.end(), options.begin(), options.end());
  const ProgramRun run = run_program(dir, CONVZBL_BINARY, args);
  EXPECT_EQ(run.status, 0) << run.output;
  if (run.status == 0) {
    const WrittenModule written = written_module(dir, args);
    EXPECT_TRUE(plays_as_song(song, kit, args, &written)) << file_name;
  }
  const Bytes bytes = read_file(dir.file(file_name + ".i"));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace convzbl::testing
