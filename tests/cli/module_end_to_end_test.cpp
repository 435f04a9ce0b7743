// Whole modules of small songs, converted by the program and compared line for line with
// text worked out from the song by hand, and structural facts of the first-light song's modules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "demos/first_light_song.h"
#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "output/module_labels.h"
#include "support/converted_module.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

const std::string kRule = ";" + std::string(120, '-') + "\r\n";

std::string byte_value(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0%02Xh", value);
  return text;
}

// "w" and the table index, then the 32 samples on one byte line.
std::string waveform_line(int index, const WaveformBytes& wave) {
  char label[8];
  std::snprintf(label, sizeof label, "w%04X", index);
  std::string line = std::string(label) + " \\  byte ";
  for (std::size_t i = 0; i < wave.size(); ++i) line += (i ? "," : "") + byte_value(wave[i]);
  return line + "\r\n";
}

struct Head {
  std::string title;           // as stored: padded to 32 characters
  std::string base_name;       // of the .wd and .sd files
  std::string waveform_lines;  // empty when no waveform was collected
  bool waves_ahead = false;    // -m
  std::string phase = "04000h";
  std::string sample_info = "";  // the whole block, when the song started a sample
};

// Everything from the first line to the blank after "position ", for a song without samples.
std::string module_head(const Head& head) {
  std::string text = "; Zembrel replay format \r\n; song title: " + head.title +
                     "\r\n\r\n"
                     "  ifndef cad  \r\n"
                     "  macro cad 1 \r\n"
                     "  exitmacro low ( high ( @1-4000h)*2+1),low @1\r\n"
                     "  endm\r\n"
                     "  endif\r\n"
                     "\r\n"
                     "  module song\r\n"
                     "\r\n";
  if (!head.sample_info.empty()) text += "\r\n\r\n" + head.sample_info;
  text += "\r\n\r\n  output " + head.base_name + ".wd\r\n";
  if (head.waves_ahead) text += "\r\n  phase " + head.phase + "\r\n\r\n";
  text += kRule + "sccwaves\r\n\r\n";
  if (!head.waveform_lines.empty()) {
    text += head.waveform_lines + (head.waves_ahead ? "sccwavesend\r\n" : "") + "\r\n";
  }
  if (head.waves_ahead) text += "  dephase\r\n";
  text += "\r\n\r\n  output " + head.base_name + ".sd\r\n\r\n";
  text += "  phase " + (head.waves_ahead ? std::string("sccwavesend") : head.phase) + "\r\n\r\n";
  return text + kRule + "position \r\n\r\n";
}

std::string section(const std::string& label, const std::string& entries) {
  return kRule + label + "\r\n\r\n" + entries + "\r\n\r\n";
}

// The closing "  word" line, the nine sections and the closing lines. The last section
// (envelope parts) ends with one blank only.
std::string module_body(const std::string& scc_lists, const std::string& scc_parts,
                        const std::string& wave_lists, const std::string& tone_lists,
                        const std::string& tone_parts, const std::string& noise_lists,
                        const std::string& envelope_lists) {
  return "  word 00000h,.loop\r\n\r\n\r\n" + section("sccpatlist", scc_lists) +
         section("sccparts", scc_parts) + section("sccwavlist", wave_lists) +
         section("aypatlist", tone_lists) + section("ayparts", tone_parts) +
         section("ay_noise_patlist", noise_lists) + section("ay_noise_parts", "") +
         section("ay_am_patlist", envelope_lists) + kRule + "ay_am_parts\r\n\r\n\r\n" + kRule +
         "\r\nsongdataend\r\n\r\n  dephase\r\n\r\n  endmodule \r\n";
}

std::string padded(const std::string& title) {
  return title + std::string(32 - title.size(), ' ');
}

// SCC channel 0 plays C-4 (note 31h, index 49: period 428, register 427 = 1ABh) with
// instrument 0 and volume 15 for one position of 4 rows at one tick a row.
//
// Wave macro: row 0 loads bank waveform 0 on tick 0; row 1 loads bank waveform 1 on tick 1;
// its jump row (FDh at offset 6) leads back to row 1, which loads waveform 1 again on ticks
// 2 and 3. The table thus holds two waveforms, both used, and the channel's wave sequence is
// 0, 1, 1, 1: a first value (C0h 00h), a step up (08h: one tick, no rest), then 1 again, which
// is neither a step from 1 nor the base 0, so a new absolute value (C0h 01h), and 1 once more,
// now equal to the base (D0h). The silent channels load nothing: list 00h, shared by all four.
//
// Volume macro 0 gives levels 15, 14, 13 and then holds 13 (jump FFh back one row); with
// volume 15 the register follows the level. SCC part: full code (16h ABh 0Fh), two volume
// codes (E4h, D4h), one tick of rest (10h). Used once, it is copied into the list. The silent
// channels rest 4 ticks (28h); one byte, so copied into each list, the lists being equal.
//
// PSG: no tone channel plays (rests 28h); the noise channel rests (14h, 4-tick short form of
// the noise stream); the envelope stream starts with its period in full (0Eh 00h 00h), as
// its previous period before tick 0 is one no period has, then rests 3 ticks (10h).
TEST(ModuleEndToEnd, SccNoteWithWaveAndVolumeMacros) {
  SongDescription song;
  song.title = "Wave note";
  song.pattern(0).row_count = 4;
  // Instrument 0, note C-4, volume 15.
  song.pattern(0).tracks[0] = {masked_event(0, 0x91, {0x00, 0x31, 0x0F})};
  song.macro(0, 0) = row_macro({{0x00, 0x00, 0x01}, {0x00, 0x00, 0x02}}, 0xFD);
  song.macro(3, 0) = byte_macro({0x1E, 0x1C, 0x1A}, 0xFF);
  song.waveform(0) = ramp_waveform(-64, 4);
  song.waveform(1) = ramp_waveform(0, 8);

  const std::string expected =
      module_head({padded("Wave note"), "wave",
                   waveform_line(0, song.waveform(0)) + waveform_line(1, song.waveform(1))}) +
      ".loop\r\n"
      "  word 00004h,cl0000,wl0000,cl0001,wl0001,cl0001,wl0001,cl0001,wl0001,cl0001,wl0001,"
      "al0000,al0000,al0000,nl0000,ml0000\r\n" +
      module_body("cl0000\r\n  byte 016h,0ABh,00Fh,0E4h,0D4h,010h\r\ncl0001\r\n  byte 028h\r\n", "",
                  "wl0000\r\n  byte 0C0h,000h,008h,0C0h,001h,0D0h\r\nwl0001\r\n  byte 000h\r\n",
                  "al0000\r\n  byte 028h\r\n", "", "nl0000\r\n  byte 014h\r\n",
                  "ml0000\r\n  byte 00Eh,000h,000h,010h\r\n");
  EXPECT_EQ(converted(song, "wave.sng"), expected);
}

// Tone channel A plays C-4 (period 428 = 1ACh) with tone and noise on (mixer mode 3, set by
// the instrument field 07h) at volume 15; the noise channel sets period 5 on row 0 and 17
// on row 2; the control track sets marker 3 on row 1. Four ticks, one tick a row.
//
// Tone part: the mixer code comes first (tone and noise on: 0Eh), then the full code
// (16h ACh 0Fh); volume macro 0 gives 15, then 12 held, so tick 1 is a volume code
// (12 * 8 + 4 = 64h) and ticks 2-3 rest (18h). Channels B and C rest (28h).
//
// Noise: the event on tick 2 cuts a second segment. The first sets period 5 (2Ah), then on
// tick 1 the marker prefix (3 * 8 + 6 = 1Eh) and one tick of rest (08h); the second sets
// period 17 (8Ah) and rests one tick (08h). Both are under 4 bytes, so the list holds them.
TEST(ModuleEndToEnd, PsgToneWithNoiseAndMarker) {
  SongDescription song;
  song.title = "Noise and marker";
  song.pattern(0).row_count = 4;
  song.pattern(0).tracks[5] = {masked_event(0, 0x91, {0x07, 0x31, 0x0F})};
  song.pattern(0).tracks[8] = {masked_event(0, 0x40, {0x05}), masked_event(2, 0x40, {0x11})};
  song.pattern(0).tracks[19] = {short_event(1, 0x03)};
  song.macro(7, 0) = byte_macro({0x1E, 0x18}, 0xFF);

  const std::string expected =
      module_head({padded("Noise and marker"), "hiss", ""}) +
      ".loop\r\n"
      "  word 00004h,cl0000,wl0000,cl0000,wl0000,cl0000,wl0000,cl0000,wl0000,cl0000,wl0000,"
      "al0000,al0001,al0001,nl0000,ml0000\r\n" +
      module_body("cl0000\r\n  byte 028h\r\n", "", "wl0000\r\n  byte 000h\r\n",
                  "al0000\r\n  byte 00Eh,016h,0ACh,00Fh,064h,018h\r\nal0001\r\n  byte 028h\r\n", "",
                  "nl0000\r\n  byte 02Ah,01Eh,008h,08Ah,008h\r\n",
                  "ml0000\r\n  byte 00Eh,000h,000h,010h\r\n");
  EXPECT_EQ(converted(song, "hiss.sng"), expected);
}

// Two positions of 5 ticks that loop back to the second: SCC channel 0 plays C-4 (register
// 1ABh) in the first and D-4 (note 33h, index 51: period 381, register 380 = 17Ch) in the
// second, both with the same volume fall 15, 14, 13, 12, 12. The instrument loads waveform 0
// once per note; its second row loads nothing, so each wave list is C4h 00h (waveform 0, then
// 4 ticks without change), the same list in both positions.
//
// Part #0 (C-4): 16h ABh 0Fh, E4h D4h C4h, 10h. Part #1 (D-4): 16h 7Ch 0Fh, then the same
// 4 bytes, which begin on a code boundary of part #0 (after its 3-byte full code): part #1
// keeps 3 bytes and jumps to offset 3 of part #0. Part #0 is used by its segment and by that
// jump, part #1 shares a tail: both are written on their own and referenced from the lists;
// part #0 carries the entry label .j0003 on a line of its own ahead of the shared bytes.
//
// Segments are numbered channel by channel, so the silent channels' rests (30h, 5 ticks)
// are parts #2 to #9 and their lists 2 to 9, all equal to list 2. The wave lists are numbered
// the same way: channel 0's two lists (0 and 1, equal) and the silent ones from 2 on. The
// envelope's full code makes its first list differ from its second (0Eh 00h 00h and 4 ticks
// of rest, 14h; then 18h). The loop index is restart 1 minus start 0: .loop before the
// second position line.
class TwoPositionLoop : public ::testing::Test {
 protected:
  static SongDescription song() {
    SongDescription song;
    song.title = "Two notes, loop";
    song.positions = {0, 1};
    song.stop_position = 1;
    song.loop_end_position = 1;
    song.restart_position = 1;
    song.pattern(0).row_count = 5;
    song.pattern(0).tracks[0] = {masked_event(0, 0x91, {0x00, 0x31, 0x0F})};
    song.pattern(1).row_count = 5;
    song.pattern(1).tracks[0] = {short_event(0, 0x33)};  // a new note restarts instrument 0
    song.macro(0, 0) = row_macro({{0x00, 0x00, 0x01}, {0x00, 0x00, 0x00}}, 0xFD);
    song.macro(3, 0) = byte_macro({0x1E, 0x1C, 0x1A, 0x18}, 0xFF);
    song.waveform(0) = ramp_waveform(-64, 4);
    return song;
  }

  static std::string positions_and_sections() {
    return "  word 00005h,cl0000,wl0000,cl0002,wl0002,cl0002,wl0002,cl0002,wl0002,cl0002,wl0002,"
           "al0000,al0000,al0000,nl0000,ml0000\r\n"
           ".loop\r\n"
           "  word 00005h,cl0001,wl0000,cl0002,wl0002,cl0002,wl0002,cl0002,wl0002,cl0002,wl0002,"
           "al0000,al0000,al0000,nl0000,ml0001\r\n" +
           module_body(
               "cl0000\r\n  byte cad(cp0000)\r\ncl0001\r\n  byte cad(cp0001)\r\n"
               "cl0002\r\n  byte 030h\r\n",
               "cp0000\r\n  byte 016h,0ABh,00Fh\r\n.j0003\r\n  byte 0E4h,0D4h,0C4h,010h\r\n"
               "  byte 000h\r\n"
               "cp0001\r\n  byte 016h,07Ch,00Fh\r\n  byte cad(cp0000.j0003)\r\n",
               "wl0000\r\n  byte 0C4h,000h\r\nwl0002\r\n  byte 000h\r\n",
               "al0000\r\n  byte 030h\r\n", "", "nl0000\r\n  byte 018h\r\n",
               "ml0000\r\n  byte 00Eh,000h,000h,014h\r\nml0001\r\n  byte 018h\r\n");
  }
};

TEST_F(TwoPositionLoop, SharedTailIsEnteredAtItsLabel) {
  const SongDescription s = song();
  const std::string expected =
      module_head({padded("Two notes, loop"), "loop", waveform_line(0, s.waveforms.at(0))}) +
      positions_and_sections();
  EXPECT_EQ(converted(s, "loop.sng"), expected);
}

// With -m the waveforms are phased at the given address and the song data behind them; the
// rest of the module is unchanged.
TEST_F(TwoPositionLoop, WavesAheadOfTheSongData) {
  const SongDescription s = song();
  const std::string expected = module_head({padded("Two notes, loop"), "loop",
                                            waveform_line(0, s.waveforms.at(0)), true, "08000h"}) +
                               positions_and_sections();
  EXPECT_EQ(converted(s, "loop.sng", {"-m", "-p8000"}), expected);
}

// The sample information block: sample 0 is used and delivered as the given type; the
// fifteen others are unused.
std::string sample_info(const std::string& sample0) {
  std::string block = kRule +
                      "; sample info\r\n"
                      "; \r\n"
                      ";  #  used type        data\r\n"
                      "; " +
                      std::string(26, '-') + "\r\n; 00  yes  " + sample0 + "\r\n";
  const char digits[] = "0123456789ABCDEF";
  for (int i = 1; i < 16; ++i) {
    block += std::string("; 0") + digits[i] + "  no   ----------  ---  \r\n";
  }
  return block + "\r\n";
}

// SCC channel 0 plays sample 0 of the kit on C-4 at volume 15: command 7/7 with sample 0 and
// speed byte 2 (speed mask 1, speed index 1). The sample is two data frames of rate 1024
// and an end frame: frames on ticks 0 and 1, the end on tick 2, which clears the note and the
// volume. Four ticks, one a row; the channel plays no instrument.
//
// As a default sample at the period register 427 of C-4 it is classified as kind 2 and keeps
// its period. Tick 0 is a full code with the sample start: 1Eh ABh 0Fh and the sample byte
// 80h (speed index 1 - 1, sample 0, kind above 1); then a tick of rest (10h), the drop to
// volume 0 (04h) and another rest (10h). The frames load no waveform, so none is collected.
//
// With -i0 it is an instrument sample (kind 0): each frame is loaded as a waveform, and the
// period is rescaled by the frame's rate: ((427 * 614) / 256 + 1) * 1024 / 1024 = 1025 =
// 401h, kept through the end frame (the silence restores the previous tick's period). The
// full code is 46h 01h 0Fh and carries no sample byte. The two frames become waveforms 0 and
// 1: the wave list sets 0 (C0h 00h) and steps up once, followed by 2 ticks without change
// (0Ah).
TEST(ModuleEndToEnd, SccSampleAsDefaultAndAsInstrumentSample) {
  SongDescription song;
  song.title = "Sample";
  song.pattern(0).row_count = 4;
  song.pattern(0).tracks[0] = {masked_event(0, 0xF1, {0x7F, 0x00, 0x02, 0x31, 0x0F})};
  song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
  KitDescription kit;
  const WaveformBytes frame0 = ramp_waveform(-128, 8), frame1 = ramp_waveform(96, -6);
  kit.samples = {sample({data_frame(1024, frame0), data_frame(1024, frame1), end_frame()})};

  struct Case {
    std::vector<std::string> options;
    std::string sample_type;  // type and data columns of row 00
    std::string waveform_lines;
    std::string silent_wave_list;  // of channels 1-4
    std::string scc_codes;         // channel 0's list
    std::string wave_lists;
  };
  const Case cases[] = {
      {{},
       "default     rom *",
       "",
       "wl0000",
       "01Eh,0ABh,00Fh,080h,010h,004h,010h",
       "wl0000\r\n  byte 000h\r\n"},
      {{"-i0"},
       "instrument  wav  ",
       waveform_line(0, frame0) + waveform_line(1, frame1),
       "wl0001",
       "046h,001h,00Fh,010h,004h,010h",
       "wl0000\r\n  byte 0C0h,000h,00Ah\r\nwl0001\r\n  byte 000h\r\n"},
  };
  for (const Case& c : cases) {
    Head head{padded("Sample"), "drum", c.waveform_lines};
    head.sample_info = sample_info(c.sample_type);
    const std::string& w = c.silent_wave_list;
    const std::string expected =
        module_head(head) + ".loop\r\n  word 00004h,cl0000,wl0000,cl0001," + w + ",cl0001," + w +
        ",cl0001," + w + ",cl0001," + w + ",al0000,al0000,al0000,nl0000,ml0000\r\n" +
        module_body("cl0000\r\n  byte " + c.scc_codes + "\r\ncl0001\r\n  byte 028h\r\n", "",
                    c.wave_lists, "al0000\r\n  byte 028h\r\n", "", "nl0000\r\n  byte 014h\r\n",
                    "ml0000\r\n  byte 00Eh,000h,000h,010h\r\n");
    EXPECT_EQ(converted(song, "drum.sng", c.options, &kit), expected)
        << (c.options.empty() ? "default" : c.options[0]);
  }
}

// ---------------------------------------------------------------------------------------
// Structural facts of bigger modules.

std::vector<std::string> module_lines(const std::string& module) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < module.size();) {
    std::size_t end = module.find("\r\n", at);
    if (end == std::string::npos) end = module.size();
    lines.push_back(module.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Byte values on a "  byte" line that holds no reference.
int values_on_line(const std::string& line) {
  int values = 0;
  for (std::size_t at = 7; at < line.size(); at += 5) {
    EXPECT_EQ(line.substr(at, 1), "0") << line;
    EXPECT_EQ(line[at + 3], 'h') << line;
    ++values;
    if (at + 4 < line.size()) {
      EXPECT_EQ(line[at + 4], ',') << line;
    }
  }
  return values;
}

// Walks every part of the four part sections. A part is its label line, its own byte lines
// with entry labels between them, and one end line: "  byte 000h" or a reference into a part
// of the same stream. Each entry label ".jXXXX" must stand where byte offset XXXX of its part
// begins, and ahead of at least one more of the part's own bytes. Returns the number of
// entry labels seen.
int check_parts(const std::vector<std::string>& lines, const std::string& what) {
  const std::string sections[] = {"sccparts", "ayparts", "ay_noise_parts", "ay_am_parts"};
  const char kinds[] = {'c', 'a', 'n', 'm'};
  int entry_labels = 0;
  for (int s = 0; s < 4; ++s) {
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != sections[s]) ++at;
    EXPECT_LT(at, lines.size()) << sections[s] << " " << what;
    at += 2;  // the label and its blank
    while (at < lines.size() && is_label_line(lines[at])) {
      const std::string part = lines[at++];
      EXPECT_EQ(part.substr(0, 2), std::string(1, kinds[s]) + "p") << what;
      std::vector<std::string> body;
      while (at < lines.size() && !lines[at].empty() && !is_label_line(lines[at])) {
        body.push_back(lines[at++]);
      }
      if (body.empty()) {
        ADD_FAILURE() << part << " has no end line " << what;
        continue;
      }
      const std::string& end = body.back();
      const std::string into = std::string("  byte cad(") + kinds[s] + "p";
      const bool jumps = end.rfind(into, 0) == 0 && end.size() == into.size() + 11 &&
                         is_hex4(end, into.size()) && end.substr(into.size() + 4, 2) == ".j" &&
                         is_hex4(end, into.size() + 6) && end.back() == ')';
      EXPECT_TRUE(end == "  byte 000h" || jumps) << part << ": " << end << " " << what;
      if (kinds[s] == 'n') {
        EXPECT_EQ(end, "  byte 000h") << part << " " << what;
      }

      int offset = 0;
      std::vector<int> entries;
      for (std::size_t i = 0; i + 1 < body.size(); ++i) {
        const std::string& line = body[i];
        if (line.rfind(".j", 0) == 0) {
          EXPECT_TRUE(line.size() == 6 && is_hex4(line, 2)) << part << ": " << line << " " << what;
          EXPECT_EQ(std::stoi(line.substr(2), nullptr, 16), offset) << part << line << " " << what;
          EXPECT_NE(kinds[s], 'n') << part << " " << what;
          entries.push_back(offset);
          ++entry_labels;
        } else {
          EXPECT_EQ(line.rfind("  byte 0", 0), 0u) << part << ": " << line << " " << what;
          offset += values_on_line(line);
        }
      }
      for (int entry : entries) EXPECT_LT(entry, offset) << part << " " << what;
    }
    EXPECT_TRUE(at < lines.size() && lines[at].empty()) << sections[s] << " " << what;
  }
  return entry_labels;
}

// The lines of the position table: position lines and .loop, up to the closing line.
std::vector<std::string> position_table(const std::vector<std::string>& lines) {
  std::size_t at = 0;
  while (at < lines.size() && lines[at] != "position ") ++at;
  std::vector<std::string> table;
  for (at += 2; at < lines.size() && lines[at] != "  word 00000h,.loop"; ++at) {
    table.push_back(lines[at]);
  }
  return table;
}

// The waveform lines of the sccwaves block: table index and the 32 samples as signed values.
std::vector<std::pair<int, std::vector<int>>> waveforms(const std::vector<std::string>& lines) {
  std::vector<std::pair<int, std::vector<int>>> waves;
  for (const std::string& line : lines) {
    if (line.size() != 14 + 32 * 5 - 1 || line[0] != 'w' || !is_hex4(line, 1)) continue;
    if (line.substr(5, 9) != " \\  byte ") continue;
    std::vector<int> samples;
    for (std::size_t at = 14; at < line.size(); at += 5) {
      samples.push_back(int8_t(std::stoi(line.substr(at + 1, 2), nullptr, 16)));
    }
    waves.emplace_back(std::stoi(line.substr(1, 4), nullptr, 16), samples);
  }
  return waves;
}

class DemoModule : public ::testing::Test {
 protected:
  std::string convert(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"demo.sng", "demo.smp"};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramRun run = run_program(dir, CONVZBL_BINARY, args);
    EXPECT_EQ(run.status, 0) << run.output;
    const Bytes bytes = read_file(dir.file("demo.sng.i"));
    return std::string(bytes.begin(), bytes.end());
  }

  void SetUp() override {
    write_file(dir.file("demo.sng"), build_song(first_light_song()));
    write_file(dir.file("demo.smp"), build_kit(first_light_kit()));
  }

  TempDir dir;
};

// Every line of both modules ends in CR LF, every label that a reference, the position table
// or a list names is defined exactly once, and every entry label sits inside its part at the
// offset it names.
TEST_F(DemoModule, ReferencesAndEntryLabelsMeetTheirLabels) {
  const std::vector<std::vector<std::string>> option_sets = {{}, {"-q", "-m", "-2", "-v70"}};
  for (const auto& options : option_sets) {
    const std::string what = options.empty() ? "no options" : "-q -m -2 -v70";
    const std::string module = convert(options);
    ASSERT_GT(module.size(), 2u);
    EXPECT_EQ(module.substr(module.size() - 2), "\r\n") << what;
    std::size_t line_feeds = 0, returns = 0, pairs = 0;
    for (std::size_t i = 0; i < module.size(); ++i) {
      line_feeds += module[i] == '\n';
      returns += module[i] == '\r';
      pairs += module[i] == '\r' && i + 1 < module.size() && module[i + 1] == '\n';
    }
    EXPECT_EQ(line_feeds, pairs) << what;
    EXPECT_EQ(returns, pairs) << what;

    const ModuleLabels labels = scan_module(module);
    for (const auto& [label, count] : labels.defined) EXPECT_EQ(count, 1) << label << " " << what;
    for (const std::string& name : labels.referenced) {
      EXPECT_EQ(labels.defined.count(name), 1u) << name << " " << what;
    }
    EXPECT_GT(labels.cad_references, 0) << what;
    EXPECT_EQ(check_parts(module_lines(module), what), labels.entry_labels) << what;
    EXPECT_GT(labels.entry_labels, 0) << what;
  }
}

// First light plays positions 0, 1, 0, 2 of 64, 64, 64 and 56 ticks and loops back to the
// second. Halved, that is 8 positions (32 ticks each, the last two 28), and the restart
// position 1 becomes 2: .loop stands before the third line. With -m the waveforms are
// phased at 4000h, as no -p is given. With -q every collected waveform is written, so the
// table indices run without gaps. SCC level 7 scales every sample by 1092 / 2048 (on the
// ones' complement for negative ones), so no sample lies outside -68..67, while the song's
// own waveforms do.
TEST_F(DemoModule, OptionsReshapeTheLayout) {
  const std::vector<std::string> plain = module_lines(convert({}));
  const std::vector<std::string> lines = module_lines(convert({"-q", "-m", "-2", "-v70"}));

  std::vector<std::string> table = position_table(lines);
  ASSERT_EQ(table.size(), 9u);
  EXPECT_EQ(table[2], ".loop");
  table.erase(table.begin() + 2);
  const char* lengths[] = {"00020h", "00020h", "00020h", "00020h",
                           "00020h", "00020h", "0001Ch", "0001Ch"};
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(table[p].substr(0, 14), std::string("  word ") + lengths[p] + ",") << p;
    EXPECT_EQ(std::count(table[p].begin(), table[p].end(), ','), 15) << p;
  }
  EXPECT_EQ(position_table(plain).size(), 5u);

  auto line_index = [&lines](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) - lines.begin();
  };
  const std::ptrdiff_t waves = line_index("sccwaves");
  EXPECT_EQ(line_index("  phase 04000h"), waves - 3);
  EXPECT_LT(waves, line_index("sccwavesend"));
  EXPECT_EQ(lines[line_index("sccwavesend") + 2], "  dephase");
  EXPECT_LT(line_index("sccwavesend"), line_index("  phase sccwavesend"));

  const auto scaled = waveforms(lines);
  ASSERT_GT(scaled.size(), 2u);
  for (std::size_t i = 0; i < scaled.size(); ++i) {
    EXPECT_EQ(scaled[i].first, int(i));
    for (int sample : scaled[i].second) {
      EXPECT_GE(sample, -68) << "w" << i;
      EXPECT_LE(sample, 67) << "w" << i;
    }
  }
  int loud = 0;
  for (const auto& [index, samples] : waveforms(plain)) {
    for (int sample : samples) loud += sample < -68 || sample > 67;
  }
  EXPECT_GT(loud, 0);
}

}  // namespace
}  // namespace convzbl
