// What the options -v, -2 and -r change in the file the program writes, for tiny songs whose
// expected text is worked out tick by tick from the song.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "support/converted_module.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

// The lines that follow a section label and its blank, up to the next empty line (each line
// with its CR LF); "<missing>" when the label is not in the module.
std::string section(const std::string& module, const std::string& label) {
  const std::string head = "\r\n" + label + "\r\n\r\n";
  const std::size_t at = module.find(head);
  if (at == std::string::npos) return "<missing " + label + ">";
  const std::size_t start = at + head.size();
  const std::size_t end = module.find("\r\n\r\n", start);
  if (end == std::string::npos) return "<unterminated " + label + ">";
  return module.substr(start, end + 2 - start);
}

// A list label: the prefix and four hex digits.
std::string label(const std::string& prefix, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04X", unsigned(number) & 0xFFFF);
  return prefix + digits;
}

std::string position_line(const std::string& length, const std::string& scc,
                          const std::string& tone, const std::string& noise,
                          const std::string& envelope) {
  return "  word " + length + "," + scc + "," + tone + "," + noise + "," + envelope + "\r\n";
}

// -v32 on one tick-a-row position of 3 ticks; the digits give SCC level 3 and PSG level 2.
//
// SCC channel 0 plays kit sample 0 on C-4 at volume 15 (command 7/7, speed byte 2: speed
// mask 1). At the period register 427 of C-4 it is a default sample of playback kind 2; its
// two data frames play on ticks 0 and 1, its end frame on tick 2 silences the channel. While
// it plays, the SCC reduction maps volume 15 to 12: the full code with the sample byte is
// 1Eh ABh 0Ch 80h instead of 1Eh ABh 0Fh 80h. Then a tick of rest (10h) and the drop to 0
// (04h), which stays 0.
// SCC channel 1 plays instrument 0 (bank waveform 0 loaded every tick) on C-4 at volume 15.
// It plays no sample, so its volume stays 15: 16h ABh 0Fh and 2 ticks of rest (18h). Its
// waveform is the only one collected (wave list C0h 00h, then the base twice: D0h D0h); with
// the option its 32 bytes are scaled by 1638/2048 (level 3) rounding down, negative samples
// on their ones' complement: 127 -> 101, 100 -> 79, 64 -> 51, 32 -> 25, 1 -> 0, -1 -> -1,
// -32 -> -25, -64 -> -51, -100 -> -80, -127 and -128 -> -101.
//
// PSG channel A plays C-4 (period 1ACh) with tone only (mixer code 8Eh) and volume macro
// levels 15, 2, 0. PSG level 2 maps 15 to 14 and 2 to 1 and keeps 0: 16h ACh 0Eh, 0Ch
// (1 * 8 + 4), 04h; without reduction 16h ACh 0Fh, 14h, 04h. Channel B plays in envelope
// mode (mixer mode 4: mixer code 9Eh), whose volume register 16 is never reduced: 84h and
// 2 ticks of rest (18h). Channel C stays silent (20h). All parts are under 4 bytes or used
// once, so the lists hold them inline.
//
// -v00 sets the option but switches both reductions off: the module is the unreduced one.
TEST(OptionEndToEnd, VolumeReductionMapsVolumesAndScalesWaveforms) {
  SongDescription song;
  song.title = "Reduced";
  song.pattern(0).row_count = 3;
  song.pattern(0).tracks[0] = {masked_event(0, 0xF1, {0x7F, 0x00, 0x02, 0x31, 0x0F})};
  song.pattern(0).tracks[1] = {masked_event(0, 0x91, {0x00, 0x31, 0x0F})};
  song.pattern(0).tracks[5] = {masked_event(0, 0x91, {0x03, 0x31, 0x0F})};
  song.pattern(0).tracks[6] = {masked_event(0, 0x91, {0x09, 0x31, 0x0F})};
  song.macro(0, 0) = row_macro({{0x00, 0x00, 0x01}}, 0xFD);
  song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
  song.macro(7, 0) = byte_macro({0x1E, 0x04, 0x00}, 0xFF);
  WaveformBytes wave{};
  const int samples[] = {127, 100, 64, 32, 1, 0, -1, -32, -64, -100, -127, -128};
  for (int i = 0; i < 12; ++i) wave[i] = uint8_t(samples[i]);
  song.waveform(0) = wave;
  KitDescription kit;
  kit.samples = {sample({data_frame(1024, 0x20), data_frame(1024, 0x30), end_frame()})};

  std::string zero_tail;
  for (int i = 0; i < 20; ++i) zero_tail += ",000h";
  struct Case {
    std::vector<std::string> options;
    std::string waveform;  // the 12 leading samples; the other 20 are 0
    std::string scc0_list;
    std::string tone_a_list;
  };
  const Case cases[] = {
      {{},
       "07Fh,064h,040h,020h,001h,000h,0FFh,0E0h,0C0h,09Ch,081h,080h",
       "01Eh,0ABh,00Fh,080h,010h,004h",
       "08Eh,016h,0ACh,00Fh,014h,004h"},
      {{"-v32"},
       "065h,04Fh,033h,019h,000h,000h,0FFh,0E7h,0CDh,0B0h,09Bh,09Bh",
       "01Eh,0ABh,00Ch,080h,010h,004h",
       "08Eh,016h,0ACh,00Eh,00Ch,004h"},
      {{"-v00"},
       "07Fh,064h,040h,020h,001h,000h,0FFh,0E0h,0C0h,09Ch,081h,080h",
       "01Eh,0ABh,00Fh,080h,010h,004h",
       "08Eh,016h,0ACh,00Fh,014h,004h"},
  };
  for (const Case& c : cases) {
    const std::string what = c.options.empty() ? "no options" : c.options[0];
    const std::string module = converted(song, "reduce.sng", c.options, &kit);
    EXPECT_EQ(section(module, "sccwaves"), "w0000 \\  byte " + c.waveform + zero_tail + "\r\n")
        << what;
    EXPECT_EQ(section(module, "position "),
              ".loop\r\n" +
                  position_line("00003h",
                                "cl0000,wl0000,cl0001,wl0001,cl0002,wl0000,cl0002,wl0000,"
                                "cl0002,wl0000",
                                "al0000,al0001,al0002", "nl0000", "ml0000") +
                  "  word 00000h,.loop\r\n")
        << what;
    EXPECT_EQ(section(module, "sccpatlist"), "cl0000\r\n  byte " + c.scc0_list +
                                                 "\r\ncl0001\r\n  byte 016h,0ABh,00Fh,018h\r\n"
                                                 "cl0002\r\n  byte 020h\r\n")
        << what;
    EXPECT_EQ(section(module, "sccwavlist"),
              "wl0000\r\n  byte 000h\r\nwl0001\r\n  byte 0C0h,000h,0D0h,0D0h\r\n")
        << what;
    EXPECT_EQ(section(module, "aypatlist"), "al0000\r\n  byte " + c.tone_a_list +
                                                "\r\nal0001\r\n  byte 09Eh,084h,018h\r\n"
                                                "al0002\r\n  byte 020h\r\n")
        << what;
  }
}

// -2 on a song that starts at position 1 and plays positions 1 (5 rows) and 2 (3 rows) at a
// tick a row, then loops back to position 2: 8 silent ticks. Without the option the
// positions last 5 and 3 ticks and the loop index is restart 2 - start 1 = 1. Halved (the
// first half rounding down) they are 2 + 3 and 1 + 2 ticks; restart and start positions
// are both doubled, 4 - 2 = 2, so .loop stands before the first half of position 2.
//
// Each channel rests through each (half) position: SCC and tone rests of n ticks are
// (n + 1) * 8, noise rests (n + 1) * 4; the envelope stream starts with its period in full
// (0Eh 00h 00h) on tick 0. Halves of equal length share one list.
TEST(OptionEndToEnd, HalvingCutsPositionsAndDoublesTheLoop) {
  SongDescription song;
  song.title = "Halves";
  song.positions = {0, 1, 2};
  song.start_position = 1;
  song.stop_position = 0xFF;
  song.loop_end_position = 2;
  song.restart_position = 2;
  song.pattern(1).row_count = 5;
  song.pattern(2).row_count = 3;

  auto lists = [](const std::string& prefix, const std::vector<std::string>& codes) {
    std::string text;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      text += label(prefix, int(i)) + "\r\n  byte " + codes[i] + "\r\n";
    }
    return text;
  };
  // The list numbers every channel of a stream plays in one position line.
  auto line = [](const std::string& length, int scc, int tone, int noise, int envelope) {
    std::string scc_lists, tone_lists;
    for (int k = 0; k < 5; ++k) scc_lists += (k ? "," : "") + label("cl", scc) + ",wl0000";
    for (int k = 0; k < 3; ++k) tone_lists += (k ? "," : "") + label("al", tone);
    return position_line(length, scc_lists, tone_lists, label("nl", noise), label("ml", envelope));
  };

  const std::string whole = converted(song, "halves.sng", {});
  EXPECT_EQ(section(whole, "position "), line("00005h", 0, 0, 0, 0) + ".loop\r\n" +
                                             line("00003h", 1, 1, 1, 1) +
                                             "  word 00000h,.loop\r\n");
  EXPECT_EQ(section(whole, "sccpatlist"), lists("cl", {"030h", "020h"}));
  EXPECT_EQ(section(whole, "ay_am_patlist"), lists("ml", {"00Eh,000h,000h,014h", "010h"}));

  const std::string halved = converted(song, "halves.sng", {"-2"});
  EXPECT_EQ(section(halved, "position "), line("00002h", 0, 0, 0, 0) + line("00003h", 1, 1, 1, 1) +
                                              ".loop\r\n" + line("00001h", 2, 2, 2, 2) +
                                              line("00002h", 0, 0, 0, 3) +
                                              "  word 00000h,.loop\r\n");
  EXPECT_EQ(section(halved, "sccpatlist"), lists("cl", {"018h", "020h", "010h"}));
  EXPECT_EQ(section(halved, "sccwavlist"), lists("wl", {"000h"}));
  EXPECT_EQ(section(halved, "aypatlist"), lists("al", {"018h", "020h", "010h"}));
  EXPECT_EQ(section(halved, "ay_noise_patlist"), lists("nl", {"00Ch", "010h", "008h"}));
  EXPECT_EQ(section(halved, "ay_am_patlist"),
            lists("ml", {"00Eh,000h,000h,008h", "010h", "008h", "00Ch"}));
}

// -r on two positions (2 rows, then 1) at a tick a row: the trace comes ahead of the module,
// a blank line at each position start, one 159-character line per tick, two empty lines and
// the dump of both collected waveforms.
//
// SCC channel 0: instrument 0 with C-4 at volume 15 on tick 0 (period register 1ABh), a new
// note D-4 on tick 1 (index 51: period 381, register 17Ch, a fall of 47 = -2F) that restarts
// the instrument and the volume macro (levels 15, 13). The wave macro loads bank waveform 0
// on ticks 0 and 1 (its first row, restarted) and waveform 1 on tick 2: table entries 0, 0, 1.
// PSG channel A: tone and noise on (||-), C-4 (period 1ACh) with shape command 0Eh on tick 0,
// volume macro levels 15, 12; on tick 2 a new note B-3 (index 48: period 453, a rise of 25 =
// +19) restarts the volume macro. The noise channel sets period 5 and the AM channel the
// envelope period 0101h; both, like the shape, hold on every tick. The other channels are
// silent. The waveforms of the table are dumped as stored.
TEST(OptionEndToEnd, TraceReportShowsEveryTickAheadOfTheModule) {
  SongDescription song;
  song.title = "Traced";
  song.positions = {0, 1};
  song.stop_position = 0xFF;
  song.loop_end_position = 1;
  song.pattern(0).row_count = 2;
  song.pattern(0).tracks[0] = {masked_event(0, 0x91, {0x00, 0x31, 0x0F}), short_event(1, 0x33)};
  song.pattern(0).tracks[5] = {masked_event(0, 0xB1, {0x07, 0x0E, 0x31, 0x0F})};
  song.pattern(0).tracks[8] = {masked_event(0, 0x40, {0x05})};
  song.pattern(0).tracks[9] = {masked_event(0, 0x40, {0x01})};
  song.pattern(1).row_count = 1;
  song.pattern(1).tracks[5] = {short_event(0, 0x30)};
  song.macro(0, 0) = row_macro({{0x00, 0x00, 0x01}, {0x00, 0x00, 0x02}}, 0xFD);
  song.macro(3, 0) = byte_macro({0x1E, 0x1A}, 0xFF);
  song.macro(7, 0) = byte_macro({0x1E, 0x18}, 0xFF);
  song.waveform(0) = ramp_waveform(-64, 4);
  song.waveform(1) = ramp_waveform(0, 8);

  const std::string quiet_scc = "...      0    ";
  const std::string quiet_last = "...      0 ";
  const std::string silent_scc = quiet_scc + quiet_scc + quiet_scc + quiet_last;
  const std::string no_waves = std::string(4 * 5, ' ');
  const std::string quiet_tone = "--- ...      0    ";
  const std::string noise_shape_envelope = "05 E 0101";
  // The tick lines and the two empty lines behind them, with the waveform field of SCC
  // channel 0 on each tick.
  auto tick_lines = [&](const std::string& wave0, const std::string& wave1,
                        const std::string& wave2) {
    return "\r\n; C-4      F    " + silent_scc + wave0 + no_waves + "  ||- C-4      F    " +
           quiet_tone + quiet_tone + noise_shape_envelope + "\r\n; D-4  -2F F    " + silent_scc +
           wave1 + no_waves + "  ||- ...      C    " + quiet_tone + quiet_tone +
           noise_shape_envelope + "\r\n\r\n; ...      D    " + silent_scc + wave2 + no_waves +
           "  ||- B-3  +19 F    " + quiet_tone + quiet_tone + noise_shape_envelope + "\r\n\r\n\r\n";
  };
  const std::string dump =
      "; 0000  C0 C4 C8 CC D0 D4 D8 DC E0 E4 E8 EC F0 F4 F8 FC "
      "00 04 08 0C 10 14 18 1C 20 24 28 2C 30 34 38 3C \r\n"
      "; 0001  00 08 10 18 20 28 30 38 40 48 50 58 60 68 70 78 "
      "80 88 90 98 A0 A8 B0 B8 C0 C8 D0 D8 E0 E8 F0 F8 \r\n"
      "\r\n";

  const std::string file = converted(song, "trace.sng", {"-r"});
  const std::size_t module = file.find("; Zembrel replay format \r\n");
  ASSERT_NE(module, std::string::npos);
  EXPECT_EQ(file.substr(0, module), tick_lines(" 0000", " 0000", " 0001") + dump);
  for (const std::size_t line : {2u, 163u, 326u}) {
    EXPECT_EQ(file.find("\r\n", line) - line, 159u) << "tick line at " << line;
  }
  EXPECT_EQ(file.substr(module), converted(song, "trace.sng", {}));

  // SCC level 3 scales the table's waveforms before the trace is written, and no loaded
  // register waveform is among the scaled ones: the fields stay blank. Nothing else in the
  // tick lines changes (no sample plays, and PSG level 0 keeps the PSG volumes).
  const std::string reduced = converted(song, "trace.sng", {"-r", "-v30"});
  const std::string blank(5, ' ');
  const std::string blank_fields = tick_lines(blank, blank, blank);
  EXPECT_EQ(reduced.substr(0, blank_fields.size()), blank_fields);
}

}  // namespace
}  // namespace convzbl
