/*
 * Fills the module writer's input tables by hand, writes a whole song module into a buffer and
 * checks the resulting text. One test compares a small song line for line; the others change a few
 * fields of a fresh fixture and look at one stretch of the text, cut out with between or searched
 * for directly. Since the stream compiler isn't run, the tables must agree with each other as the
 * fixture's helpers and the tests set them: list numbers, part numbers and sharing offsets are all
 * written out here.
 */
#include "output/song_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "output/buffer_text.h"
#include "output/module_fixture.h"

namespace convzbl {
namespace {

using testing::add_list;
using testing::add_part;
using testing::add_sharing_part;
using testing::add_wave_list;
using testing::buffer_text;
using testing::Bytes;
using testing::ModuleFixture;

const std::string kRule = ";" + std::string(120, '-') + "\r\n";
const std::string kCadBlock =
    "  ifndef cad  \r\n"
    "  macro cad 1 \r\n"
    "  exitmacro low ( high ( @1-4000h)*2+1),low @1\r\n"
    "  endm\r\n"
    "  endif\r\n"
    "\r\n";

// The overflow check matters because a buffer that is full keeps its earlier text, and a search
// for a line near the start would still succeed on a module that was cut short.
std::string module_text(const ModuleFixture& f) {
  OutputBuffer out(1 << 20);
  write_song_module(f.input(), out);
  EXPECT_FALSE(out.overflowed());
  return buffer_text(out);
}

// The text from the first line starting with `from` up to, not including, the first line
// starting with `to` after it.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
  // Searching with the line end in front matches only at the start of a line. The very first line
  // of the text has none before it and so can't be found.
  const std::size_t begin = text.find("\r\n" + from);
  if (begin == std::string::npos) return "<no " + from + ">";
  const std::size_t end = text.find("\r\n" + to, begin + 2);
  if (end == std::string::npos) return "<no " + to + ">";
  // The length counts from begin while the text starts two characters later, so the result runs to
  // end + 2 and keeps the CR LF of its last line. A missing line gives a marker text instead,
  // which then shows up in the failed comparison.
  return text.substr(begin + 2, end - begin);
}

// The index must be 0 to 9, since it is added as one decimal digit after three zeros. The value is
// repeated for all 32 bytes, so 0xF0 gives 0F0h 32 times.
std::string waveform_line(int index_digits, uint8_t value) {
  std::string line = "w000" + std::to_string(index_digits) + " \\  byte ";
  static const char* hex = "0123456789ABCDEF";
  for (int i = 0; i < 32; ++i) {
    if (i > 0) line += ",";
    line += std::string("0") + hex[value >> 4] + hex[value & 15] + "h";
  }
  return line + "\r\n";
}

// One position; SCC channel 0 plays an inline code and two parts (one ends in the tail of
// the other, one is nothing but that tail), channels 1-4 share one list; a tone part; a
// noise part; an envelope list of inline codes; waveforms 0 and 2 of three are used.
std::unique_ptr<ModuleFixture> small_song() {
  auto f = std::make_unique<ModuleFixture>();
  // The bytes 13, 0 and 10 inside the title, and the zeros that fill it up, are each expected as a
  // blank: 11 characters up to the blank after x, then 21 more, make 32.
  const uint8_t title[32] = {'M', 'y', ' ', 't', 'u', 'n', 'e', 13, 0, 'x', 10};
  for (int i = 0; i < 32; ++i) f->header.title[i] = title[i];
  f->song_file = "songs\\demo.v1.sng";

  f->waves.wave_count = 3;
  f->waves.wave_table[0].fill(0x10);
  f->waves.wave_table[1].fill(0x7F);
  f->waves.wave_table[2].fill(0xF0);
  // Waveform 1 is left out of the module, yet waveform 2 keeps the label w0002, because labels
  // follow the table index.
  f->waves.wave_used = {1, 0, 1};

  f->positions.pn = 1;
  f->positions.pos_start[0] = 0;
  f->positions.pos_length[0] = 0x40;

  // Bytes 3 to 6 of part 0, 10 A4 18 94, are the shared tail. Part 1 has three bytes of its own
  // before it, and part 2 has none, so its own length is 0. Both end with a reference to
  // cp0000.j0003, and that entry label is expected once.
  add_part(f->scc, {0x16, 0xAB, 0x0C, 0x10, 0xA4, 0x18, 0x94});
  add_sharing_part(f->scc, {0x26, 0x01, 0x08, 0x10, 0xA4, 0x18, 0x94}, 0, 3, 3);
  add_sharing_part(f->scc, {0x10, 0xA4, 0x18, 0x94}, 0, 3, 0);
  add_part(f->scc, {0x10, 0x14});
  // An inlined part isn't written on its own, so no cp0003 is expected.
  f->scc.part_inlined[3] = 1;
  // In a list, 01 followed by a part number becomes a cad reference: 01 01 turns into cad(cp0001).
  // The leading 10 stays a plain byte.
  add_list(f->scc, {0x10, 0x01, 0x01, 0x01, 0x00, 0x01, 0x02});
  add_list(f->scc, {0x02, 0x20});
  // Lists 2 to 4 name list 1 as the same, so only cl0000 and cl0001 are written, and channels 1 to
  // 4 refer to cl0001.
  for (int k = 2; k < 5; ++k) add_list(f->scc, {0x02, 0x20}, 1);
  for (int k = 0; k < 5; ++k) f->scc.track_list[k][0] = k == 0 ? 0 : 1;

  // The list has 2 + 14 + 1 = 17 bytes, one more than the 16 that fit on a line, so the last 00
  // has to move to a second line.
  Bytes long_wave_list = {0xC0, 0x00};
  for (int i = 0; i < 14; ++i) long_wave_list.push_back(0x9F);
  long_wave_list.push_back(0x00);
  add_wave_list(f->waves, long_wave_list);
  add_wave_list(f->waves, {0x00});
  for (int k = 2; k < 5; ++k) add_wave_list(f->waves, {0x00}, 1);
  for (int k = 0; k < 5; ++k) f->waves.wave_track[k][0] = k == 0 ? 0 : 1;

  // The 01 02 inside a part is data and must come out as bytes, unlike the same pair in a list.
  add_part(f->tone, {0x06, 0x01, 0x02, 0x0E, 0x0E});
  add_list(f->tone, {0x01, 0x00});
  add_list(f->tone, {0x00});
  add_list(f->tone, {0x00}, 1);
  f->tone.track_list[0][0] = 0;
  f->tone.track_list[1][0] = f->tone.track_list[2][0] = 1;

  add_part(f->noise, {0x02, 0x04, 0x10, 0x06});
  add_list(f->noise, {0x04, 0x1F, 0x01, 0x00});

  add_list(f->envelope, {0xE2, 0x11, 0x22, 0xA2, 0x33});
  return f;
}

// Parts that hold their own ending close with 000h on a separate line. Parts 1 and 2 have no such
// line, as they continue in the tail of part 0, which runs on to its 000h. The envelope section
// without parts still gets its heading, but one blank line fewer at its end than the sections
// before it.
TEST(SongModule, SmallSongIsWrittenLineForLine) {
  const auto f = small_song();
  const std::string expected =
      "; Zembrel replay format \r\n"
      "; song title: My tune  x " +
      std::string(21, ' ') + "\r\n" + "\r\n" + kCadBlock +
      "  module song\r\n"
      "\r\n"
      "\r\n"
      "\r\n"
      "  output demo.wd\r\n" +
      kRule +
      "sccwaves\r\n"
      "\r\n" +
      waveform_line(0, 0x10) + waveform_line(2, 0xF0) +
      "\r\n"
      "\r\n"
      "\r\n"
      "  output demo.sd\r\n"
      "\r\n"
      "  phase 04000h\r\n"
      "\r\n" +
      kRule +
      "position \r\n"
      "\r\n"
      ".loop\r\n"
      "  word 00040h,cl0000,wl0000,cl0001,wl0001,cl0001,wl0001,cl0001,wl0001,cl0001,wl0001,"
      "al0000,al0001,al0001,nl0000,ml0000\r\n"
      "  word 00000h,.loop\r\n"
      "\r\n"
      "\r\n" +
      kRule +
      "sccpatlist\r\n"
      "\r\n"
      "cl0000\r\n"
      "  byte 010h,cad(cp0001),cad(cp0000),cad(cp0002)\r\n"
      "cl0001\r\n"
      "  byte 002h,020h\r\n"
      "\r\n"
      "\r\n" +
      kRule +
      "sccparts\r\n"
      "\r\n"
      "cp0000\r\n"
      "  byte 016h,0ABh,00Ch\r\n"
      ".j0003\r\n"
      "  byte 010h,0A4h,018h,094h\r\n"
      "  byte 000h\r\n"
      "cp0001\r\n"
      "  byte 026h,001h,008h\r\n"
      "  byte cad(cp0000.j0003)\r\n"
      "cp0002\r\n"
      "  byte cad(cp0000.j0003)\r\n"
      "\r\n"
      "\r\n" +
      kRule +
      "sccwavlist\r\n"
      "\r\n"
      "wl0000\r\n"
      "  byte 0C0h,000h,09Fh,09Fh,09Fh,09Fh,09Fh,09Fh,09Fh,09Fh,09Fh,09Fh,09Fh,09Fh,09Fh,09Fh\r\n"
      "  byte 000h\r\n"
      "wl0001\r\n"
      "  byte 000h\r\n"
      "\r\n"
      "\r\n" +
      kRule +
      "aypatlist\r\n"
      "\r\n"
      "al0000\r\n"
      "  byte cad(ap0000)\r\n"
      "al0001\r\n"
      "  byte 000h\r\n"
      "\r\n"
      "\r\n" +
      kRule +
      "ayparts\r\n"
      "\r\n"
      "ap0000\r\n"
      "  byte 006h,001h,002h,00Eh,00Eh\r\n"
      "  byte 000h\r\n"
      "\r\n"
      "\r\n" +
      kRule +
      "ay_noise_patlist\r\n"
      "\r\n"
      "nl0000\r\n"
      "  byte 004h,01Fh,cad(np0000)\r\n"
      "\r\n"
      "\r\n" +
      kRule +
      "ay_noise_parts\r\n"
      "\r\n"
      "np0000\r\n"
      "  byte 002h,004h,010h,006h\r\n"
      "  byte 000h\r\n"
      "\r\n"
      "\r\n" +
      kRule +
      "ay_am_patlist\r\n"
      "\r\n"
      "ml0000\r\n"
      "  byte 0E2h,011h,022h,0A2h,033h\r\n"
      "\r\n"
      "\r\n" +
      kRule +
      "ay_am_parts\r\n"
      "\r\n"
      "\r\n" +
      kRule +
      "\r\n"
      "songdataend\r\n"
      "\r\n"
      "  dephase\r\n"
      "\r\n"
      "  endmodule \r\n";
  EXPECT_EQ(module_text(*f), expected);
}

// The three settings and the used flags go into a fresh fixture for each row. With all_waveforms
// set, waveforms are written even when their flag is 0.
struct WaveBlockCase {
  const char* what;
  bool waves_ahead;
  uint32_t phase_address;
  bool all_waveforms;
  std::vector<uint8_t> used;  // one flag per waveform in the table
  std::string expected;       // from the .wd output line to the position table's rule
};

TEST(SongModule, WaveformBlockAndPhaseDirectives) {
  const std::string wd = "  output tune.wd\r\n";
  const std::string sd = "  output tune.sd\r\n";
  // With the waves ahead, the phase address applies to the .wd block, which dephase closes, and
  // the .sd block starts at sccwavesend, right behind the waveforms. Otherwise the .wd block has
  // no phase and the address applies to the .sd block.
  const std::vector<WaveBlockCase> cases = {
      {"no waveforms",
       false,
       0x4000,
       false,
       {},
       wd + kRule + "sccwaves\r\n\r\n" + "\r\n\r\n" + sd + "\r\n  phase 04000h\r\n\r\n" + kRule},
      {"waves ahead without waveforms still define sccwavesend",
       true,
       0x4000,
       false,
       {},
       wd + "\r\n  phase 04000h\r\n\r\n" + kRule + "sccwaves\r\n\r\nsccwavesend\r\n\r\n" +
           "  dephase\r\n\r\n\r\n" + sd + "\r\n  phase sccwavesend\r\n\r\n" + kRule},
      {"waves ahead at a phase address",
       true,
       0x8000,
       false,
       {1},
       wd + "\r\n  phase 08000h\r\n\r\n" + kRule + "sccwaves\r\n\r\n" + waveform_line(0, 0x10) +
           "sccwavesend\r\n\r\n  dephase\r\n\r\n\r\n" + sd + "\r\n  phase sccwavesend\r\n\r\n" +
           kRule},
      {"every waveform with wave optimisation",
       false,
       0xC000,
       true,
       {0, 0},
       wd + kRule + "sccwaves\r\n\r\n" + waveform_line(0, 0x10) + waveform_line(1, 0x11) +
           "\r\n\r\n\r\n" + sd + "\r\n  phase 0C000h\r\n\r\n" + kRule},
      {"only used waveforms, labelled by table index",
       false,
       0x4000,
       false,
       {0, 1, 0, 1},
       wd + kRule + "sccwaves\r\n\r\n" + waveform_line(1, 0x11) + waveform_line(3, 0x13) +
           "\r\n\r\n\r\n" + sd + "\r\n  phase 04000h\r\n\r\n" + kRule},
  };
  for (const auto& c : cases) {
    ModuleFixture f;
    f.settings.waves_ahead = c.waves_ahead;
    f.settings.phase_address = c.phase_address;
    f.settings.wave_optimisation = c.all_waveforms;
    f.waves.wave_count = int32_t(c.used.size());
    for (std::size_t i = 0; i < c.used.size(); ++i) {
      // A fill value of 10h plus the index shows which table entry a line came from: w0003 must
      // hold 13h.
      f.waves.wave_table[i].fill(uint8_t(0x10 + i));
      f.waves.wave_used[i] = c.used[i];
    }
    EXPECT_EQ(between(module_text(f), "  output tune.wd", "position "), c.expected) << c.what;
  }
}

// The position table reduced to its loop label and the length word of each line.
std::string position_lines(const std::string& module) {
  std::string block = between(module, "position ", "  word 00000h,.loop");
  std::string lines;
  // Skips the heading and the blank line below it; the four characters are the two line ends.
  std::size_t at = block.find("\r\n\r\n") + 4;
  while (at < block.size()) {
    const std::size_t end = block.find("\r\n", at);
    const std::string line = block.substr(at, end - at);
    // Thirteen characters cover "  word 00001h" and drop the labels after it; the shorter .loop
    // stays whole.
    lines += (lines.empty() ? "" : "|") + line.substr(0, 13);
    at = end + 2;
  }
  return lines;
}

TEST(SongModule, LoopLabelAlwaysNamesAWrittenPosition) {
  struct Case {
    int32_t start, restart, pn;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, 0, 3, ".loop|  word 00001h|  word 00002h|  word 00003h"},
      {2, 4, 3, "  word 00001h|  word 00002h|.loop|  word 00003h"},
      {3, 1, 3, ".loop|  word 00001h|  word 00002h|  word 00003h"},  // restart before start
      {0, 3, 3, ".loop|  word 00001h|  word 00002h|  word 00003h"},  // restart past the end
      {1, 9, 2, ".loop|  word 00001h|  word 00002h"},
      {0, 0, 0, ".loop"},  // no positions: the label marks the closing line
  };
  for (const auto& c : cases) {
    ModuleFixture f;
    f.start_position = c.start;
    f.restart_position = c.restart;
    f.positions.pn = c.pn;
    // Lengths 1, 2, 3 make the lines distinct, so the result shows which position the label stands
    // before.
    for (int p = 0; p < c.pn; ++p) f.positions.pos_length[p] = p + 1;
    const std::string module = module_text(f);
    EXPECT_EQ(position_lines(module), c.expected)
        << "start " << c.start << " restart " << c.restart << " positions " << c.pn;
    EXPECT_NE(module.find("\r\n  word 00000h,.loop\r\n\r\n\r\n" + kRule + "sccpatlist"),
              std::string::npos);
  }
}

TEST(SongModule, BaseNameOfTheBinaryFiles) {
  // The name starts after the last backslash and ends at the first dot that isn't part of a
  // leading ./ or ../ step. A forward slash doesn't cut anything off, so songs/tune.abc keeps its
  // folder.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tune.abc", "tune"},
      {"tune", "tune"},
      {"songs\\tune.abc", "tune"},
      {"songs/tune.abc", "songs/tune"},
      {"my.song.abc", "my"},
      {"c:\\music.v2\\a.b.c", "a"},
      {"dir\\", ""},
      // Leading steps to this or the parent folder do not end the name, or the files of
      // ./tune.sng would be named .wd and .sd.
      {"./tune.sng", "./tune"},
      {"../songs/tune.sng", "../songs/tune"},
      {"././tune.sng", "././tune"},
      {".\\tune.sng", "tune"},
  };
  for (const auto& [file, base] : cases) EXPECT_EQ(module_base_name(file), base) << file;

  ModuleFixture f;
  f.song_file = "songs/tune.abc";
  const std::string module = module_text(f);
  EXPECT_NE(module.find("\r\n  output songs/tune.wd\r\n"), std::string::npos);
  EXPECT_NE(module.find("\r\n  output songs/tune.sd\r\n"), std::string::npos);
}

TEST(SongModule, SampleInformationFollowsTheModuleLineWhenSamplesWereUsed) {
  ModuleFixture f;
  const std::string without = module_text(f);
  EXPECT_NE(without.find("  module song\r\n\r\n\r\n\r\n  output tune.wd\r\n"), std::string::npos);
  EXPECT_EQ(without.find("sample info"), std::string::npos);

  // Both the sample's own flag and the kit-wide one are set. The table also lists unused samples,
  // up to 0F, and the same three blank lines follow it as follow the module line without samples.
  f.kit.used[4] = true;
  f.kit.samples_used = true;
  const std::string with = module_text(f);
  EXPECT_NE(with.find("  module song\r\n\r\n\r\n\r\n" + kRule + "; sample info\r\n"),
            std::string::npos);
  EXPECT_NE(with.find("; 04  yes  default     rom *\r\n"), std::string::npos);
  EXPECT_NE(with.find("; 0F  no   ----------  ---  \r\n\r\n\r\n\r\n  output tune.wd\r\n"),
            std::string::npos);
}

TEST(SongModule, TitleKeepsItsWidthWithoutBytesThatEndTheSource) {
  ModuleFixture f;
  f.header.title.fill(0);
  f.header.title[0] = 'A';
  f.header.title[5] = 13;
  f.header.title[6] = 10;
  f.header.title[31] = 0xE9;  // other bytes are kept as stored
  const std::string module = module_text(f);
  // One letter, 30 blanks and E9h make up the 32 characters of the title.
  const std::string expected_line = "; song title: A" + std::string(30, ' ') + "\xE9\r\n";
  EXPECT_EQ(module.substr(module.find("; song title"), expected_line.size()), expected_line);
  // Searches the whole module for a zero byte, not just the title line.
  EXPECT_EQ(module.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace convzbl
