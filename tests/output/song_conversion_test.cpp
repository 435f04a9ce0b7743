// Whole song modules of small built songs, converted by the program.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "demos/demo_song.h"
#include "demos/first_light_song.h"
#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "output/module_labels.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

const std::string kRule = ";" + std::string(120, '-') + "\r\n";

std::string section(const std::string& label, const std::string& entries) {
  return kRule + label + "\r\n\r\n" + entries + "\r\n\r\n";
}

// The module of a song file converted without options.
std::string converted_module(const SongDescription& song, const std::string& file_name) {
  TempDir dir;
  write_file(dir.file(file_name), build_song(song));
  const ProgramRun run = run_program(dir, CONVZBL_BINARY, {file_name});
  EXPECT_EQ(run.status, 0) << run.output;
  const Bytes bytes = read_file(dir.file(file_name + ".i"));
  return std::string(bytes.begin(), bytes.end());
}

// Everything up to the first position line of a module without samples and waveforms.
std::string module_head(const std::string& title32, const std::string& base_name) {
  return "; Zembrel replay format \r\n"
         "; song title: " +
         title32 +
         "\r\n"
         "\r\n"
         "  ifndef cad  \r\n"
         "  macro cad 1 \r\n"
         "  exitmacro low ( high ( @1-4000h)*2+1),low @1\r\n"
         "  endm\r\n"
         "  endif\r\n"
         "\r\n"
         "  module song\r\n"
         "\r\n"
         "\r\n"
         "\r\n"
         "  output " +
         base_name + ".wd\r\n" + kRule +
         "sccwaves\r\n"
         "\r\n"
         "\r\n"
         "\r\n"
         "  output " +
         base_name +
         ".sd\r\n"
         "\r\n"
         "  phase 04000h\r\n"
         "\r\n" +
         kRule +
         "position \r\n"
         "\r\n";
}

// The envelope-parts section, which ends with one blank only, and the closing lines.
std::string module_tail(const std::string& envelope_parts) {
  return kRule + "ay_am_parts\r\n\r\n" + envelope_parts + "\r\n" + kRule +
         "\r\n"
         "songdataend\r\n"
         "\r\n"
         "  dephase\r\n"
         "\r\n"
         "  endmodule \r\n";
}

// Two positions of silence, 4 and 2 rows at one tick per row, looping back to the second.
// Every channel rests through each position, so each part is a single rest code and too
// short to be written on its own: the lists hold the codes inline. The envelope stream
// starts with its period in full (the previous period before tick 0 is one no period has).
TEST(SongConversion, SilentSongWithALoop) {
  SongDescription song;
  song.title = "Silence";
  song.positions = {0, 1};
  song.stop_position = 0xFF;
  song.loop_end_position = 1;
  song.restart_position = 1;
  song.pattern(0).row_count = 4;
  song.pattern(1).row_count = 2;

  const std::string expected =
      module_head("Silence" + std::string(25, ' '), "quiet") +
      "  word 00004h,cl0000,wl0000,cl0000,wl0000,cl0000,wl0000,cl0000,wl0000,cl0000,wl0000,"
      "al0000,al0000,al0000,nl0000,ml0000\r\n"
      ".loop\r\n"
      "  word 00002h,cl0001,wl0000,cl0001,wl0000,cl0001,wl0000,cl0001,wl0000,cl0001,wl0000,"
      "al0001,al0001,al0001,nl0001,ml0001\r\n"
      "  word 00000h,.loop\r\n"
      "\r\n"
      "\r\n" +
      section("sccpatlist", "cl0000\r\n  byte 028h\r\ncl0001\r\n  byte 018h\r\n") +
      section("sccparts", "") + section("sccwavlist", "wl0000\r\n  byte 000h\r\n") +
      section("aypatlist", "al0000\r\n  byte 028h\r\nal0001\r\n  byte 018h\r\n") +
      section("ayparts", "") +
      section("ay_noise_patlist", "nl0000\r\n  byte 014h\r\nnl0001\r\n  byte 00Ch\r\n") +
      section("ay_noise_parts", "") +
      section("ay_am_patlist",
              "ml0000\r\n  byte 00Eh,000h,000h,010h\r\nml0001\r\n  byte 00Ch\r\n") +
      module_tail("");
  EXPECT_EQ(converted_module(song, "quiet.song.sng"), expected);
}

// Tone channels A and B play the same note (0x31: note index 49, period 428 = 1ACh) at full
// volume for one 4-tick position; C stays silent. Both notes encode alike: the mixer code
// 8Eh (tone on, noise off), the full code 16h ACh 0Fh, then a rest of 3 ticks (20h). The
// part is used twice, so it is written once and both channels play one list referring to it.
TEST(SongConversion, SharedTonePartIsWrittenOnceAndReferenced) {
  SongDescription song;
  song.title = "One note";
  song.pattern(0).row_count = 4;
  // Instrument field 3: mixer mode 1 set directly; note 0x31; volume 15.
  song.pattern(0).tracks[5] = {masked_event(0, 0x91, {0x03, 0x31, 0x0F})};
  song.pattern(0).tracks[6] = {masked_event(0, 0x91, {0x03, 0x31, 0x0F})};
  song.macro(7, 0) = byte_macro({0x1E}, 0xFF);  // volume macro: level 15, held

  const std::string expected =
      module_head("One note" + std::string(24, ' '), "note") +
      ".loop\r\n"
      "  word 00004h,cl0000,wl0000,cl0000,wl0000,cl0000,wl0000,cl0000,wl0000,cl0000,wl0000,"
      "al0000,al0000,al0002,nl0000,ml0000\r\n"
      "  word 00000h,.loop\r\n"
      "\r\n"
      "\r\n" +
      section("sccpatlist", "cl0000\r\n  byte 028h\r\n") + section("sccparts", "") +
      section("sccwavlist", "wl0000\r\n  byte 000h\r\n") +
      section("aypatlist", "al0000\r\n  byte cad(ap0000)\r\nal0002\r\n  byte 028h\r\n") +
      section("ayparts", "ap0000\r\n  byte 08Eh,016h,0ACh,00Fh,020h\r\n  byte 000h\r\n") +
      section("ay_noise_patlist", "nl0000\r\n  byte 014h\r\n") + section("ay_noise_parts", "") +
      section("ay_am_patlist", "ml0000\r\n  byte 00Eh,000h,000h,010h\r\n") + module_tail("");
  EXPECT_EQ(converted_module(song, "note.sng"), expected);
}

// The byte values of the "  byte" lines between a section label and the next rule.
std::vector<std::vector<int>> section_values(const std::string& module, const std::string& label) {
  std::vector<std::vector<int>> lists;
  std::size_t at = module.find("\r\n" + label + "\r\n");
  const std::size_t end = module.find("\r\n;-", at + 2);
  while ((at = module.find("\r\n", at + 2)) < end) {
    const std::size_t line_end = module.find("\r\n", at + 2);
    const std::string line = module.substr(at + 2, line_end - at - 2);
    if (line.rfind("wl", 0) == 0) lists.emplace_back();
    if (line.rfind("  byte ", 0) != 0 || lists.empty()) continue;
    for (std::size_t v = 7; v < line.size(); v += 5) {
      lists.back().push_back(std::stoi(line.substr(v + 1, 2), nullptr, 16));
    }
  }
  return lists;
}

// Both demo songs use every section; converted with different options, each module must
// only name what it defines, and the wave lists only the waveforms it writes.
TEST(SongConversion, DemoModulesAreSelfContained) {
  const std::vector<std::pair<SongDescription, KitDescription>> songs = {
      {first_light_song(), first_light_kit()}, {demo_song(), demo_kit()}};
  const std::vector<std::vector<std::string>> option_sets = {
      {}, {"-q"}, {"-m", "-p8000"}, {"-2", "-v"}, {"-r", "-i1"}};
  for (const auto& [song, kit] : songs)
    for (const auto& options : option_sets) {
      TempDir dir;
      write_file(dir.file("demo.sng"), build_song(song));
      write_file(dir.file("demo.smp"), build_kit(kit));
      std::vector<std::string> args = {"demo.sng", "demo.smp"};
      args.insert(args.end(), options.begin(), options.end());
      const ProgramRun run = run_program(dir, CONVZBL_BINARY, args);
      ASSERT_EQ(run.status, 0) << run.output;
      const Bytes bytes = read_file(dir.file("demo.sng.i"));
      const std::string module(bytes.begin(), bytes.end());
      const std::string what = song.title + ", " + (options.empty() ? "no options" : options[0]);

      const ModuleLabels labels = scan_module(module);
      EXPECT_EQ(labels.lines_without_crlf, 0) << what;
      EXPECT_GT(labels.cad_references, 0) << what;
      for (const auto& [label, count] : labels.defined) EXPECT_EQ(count, 1) << label << " " << what;
      for (const std::string& name : labels.referenced) {
        EXPECT_EQ(labels.defined.count(name), 1u) << name << " " << what;
      }
      EXPECT_NE(module.find("\r\n; sample info\r\n"), std::string::npos) << what;

      int waveforms = 0;
      for (const auto& [label, count] : labels.defined) {
        if (label.size() == 5 && label[0] == 'w') ++waveforms;
      }
      EXPECT_GT(waveforms, 1) << what;
      const auto lists = section_values(module, "sccwavlist");
      EXPECT_FALSE(lists.empty()) << what;
      for (const auto& list : lists) {
        for (std::size_t i = 0; i < list.size(); ++i) {
          const int b = list[i];
          if ((b & 0xD0) != 0xC0 || i + 1 == list.size()) continue;
          EXPECT_LT((b & 0x20) * 8 + list[i + 1], waveforms) << what;
          ++i;
        }
      }
    }
}

}  // namespace
}  // namespace convzbl
