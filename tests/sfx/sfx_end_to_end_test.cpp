// Effect banks converted by the program with -x, compared with the module (and the trace
// ahead of it) worked out by hand from the bank.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demos/kit_builder.h"
#include "demos/song_builder.h"
#include "support/round_trip.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

const std::string kBanner = "Zembrel SCC+ song converter - v0.55\n";
const std::string kRule = ";" + std::string(120, '-') + "\r\n";

std::string module_opening(const std::string& title) {
  return "; Zembrel sfx format\r\n; song title: " + title + std::string(32 - title.size(), ' ') +
         "\r\n\r\n  module sfx0\r\n\r\n\r\n" + kRule + "\r\n";
}

const std::string kModuleClosing = "\r\n" + kRule + "\r\n  endmodule \r\n";

// Runs the program on the bank (and the kit, when given) in a fresh directory and returns
// the output file; `files` receives the names of every file the directory then holds.
std::string converted(const SongDescription& bank, const std::vector<std::string>& options,
                      const KitDescription* kit = nullptr, std::set<std::string>* files = nullptr) {
  TempDir dir;
  write_file(dir.file("bank.sng"), build_song(bank));
  std::vector<std::string> args = {"bank.sng"};
  if (kit) {
    write_file(dir.file("kit.smp"), build_kit(*kit));
    args.push_back("kit.smp");
  }
  args.insert(args.end(), options.begin(), options.end());
  const ProgramRun run = run_program(dir, CONVZBL_BINARY, args);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, kBanner + "Okido!\n");
  const WrittenModule written = written_module(dir, args);
  EXPECT_TRUE(plays_as_song(bank, kit, args, &written));
  if (files) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      files->insert(entry.path().filename().string());
    }
  }
  const Bytes bytes = read_file(dir.file("bank.sng.i"));
  return std::string(bytes.begin(), bytes.end());
}

// Bank waveform 0: -64, -60, ... 60. Bank waveform 1: 0, 8, ... 248 (wrapping to -128 at 16).
// Instrument 0 loads waveform 0 once; instrument 1 loads waveform 0 and then waveform 1 on
// the next tick. Volume macro 0 holds level 15, so the register is the channel volume.
// One tick a row.
//
// Position 0 (5 ticks): channel 4 plays C-4 (register 1ABh) with instrument 0 at volume 15;
// volume 10 on tick 1; a slide up by 2 a tick from tick 2 (1A9h, 1A7h, 1A5h); volume 0 on
// tick 3 and 12 on tick 4. Notes on channel 3 (volume 0, so unheard) on ticks 2 and 3 are
// markers.
// Position 1 (3 ticks): channel 4 is cut on its first tick and plays C-4 again from tick 6:
// no effect, since the note word is 0 on the position's first tick.
// Position 2 (4 ticks): channel 4 plays D-4 (register 17Ch) with instrument 1, still at
// volume 12, and falls silent on tick 10; a channel-3 note on tick 9 is a marker.
SongDescription scc_bank() {
  SongDescription song;
  song.title = "scc bank";
  song.positions = {0, 1, 2};
  song.stop_position = 2;
  song.loop_end_position = 0xFF;
  song.waveform(0) = ramp_waveform(-64, 4);
  song.waveform(1) = ramp_waveform(0, 8);
  song.macro(0, 0) = row_macro({{0x00, 0x00, 0x01}, {0x00, 0x00, 0x00}}, 0xFD);
  song.macro(0, 1) = row_macro({{0x00, 0x00, 0x01}, {0x00, 0x00, 0x02}, {0x00, 0x00, 0x00}}, 0xFD);
  song.macro(3, 0) = byte_macro({0x1E}, 0xFF);

  song.pattern(0).row_count = 5;
  song.pattern(0).tracks[4] = {masked_event(0, 0x91, {0x00, 0x31, 0x0F}),
                               masked_event(1, 0x01, {0x0A}), masked_event(2, 0x04, {0x22}),
                               masked_event(3, 0x01, {0x00}), masked_event(4, 0x01, {0x0C})};
  song.pattern(0).tracks[3] = {short_event(2, 0x31), short_event(3, 0x33)};
  song.pattern(1).row_count = 3;
  song.pattern(1).tracks[4] = {short_event(0, 0x00), short_event(1, 0x31)};
  song.pattern(2).row_count = 4;
  song.pattern(2).tracks[4] = {masked_event(0, 0x90, {0x02, 0x33}), masked_event(2, 0x01, {0x00})};
  song.pattern(2).tracks[3] = {short_event(1, 0x31)};
  return song;
}

// One tick line of the trace of the SCC bank. Channels 0-2 never play; channel 3 always has
// volume 0, so the period hold keeps its period at 0 and it shows no change; without a
// waveform table every waveform field stays blank, loaded or not; the PSG is idle.
std::string scc_bank_tick(const std::string& note3, const std::string& note4,
                          const std::string& change4, char volume4) {
  const std::string idle_scc = "...      0    ";
  const std::string idle_tone = "--- ...      0    ";
  return "; " + idle_scc + idle_scc + idle_scc + note3 + "     0    " + note4 + " " + change4 +
         " " + volume4 + " " + std::string(25 + 2, ' ') + idle_tone + idle_tone + idle_tone +
         "00 0 0000\r\n";
}

// Effect nc00 (position 0), tick by tick, as first byte / marker / control / volume / wave;
// control = 10h (waveform kept) + 20h (volume changed) + 40h (period kept) + period high
// nibble when the period changed:
//   0: ABh, 21h, 0Fh and waveform 0 (it differs from the starting 0, 255 pattern);
//   1: volume 0Ah, 70h;
//   2: period A9h, the marker 80h, 11h;
//   3: volume 00h, 70h: the silent tick's period is held at 1A9h, and the marker is not
//      written twice;
//   4: period A5h, 31h, volume 0Ch: the waveform is the one already sent.
// Effect nc01 (position 2, cut to its 2 audible ticks):
//   8: 7Ch, 21h, 0Ch and waveform 0 (every effect starts from the 0, 255 pattern again);
//   9: 00h, marker 80h, 40h (period and volume kept) and waveform 1.
// Both end with FFh, FFh.
TEST(SfxEndToEnd, SccBankTraceAndModule) {
  // Notes of channels 3 and 4, then channel 4's period change and volume, tick by tick;
  // the silent tick 3 holds 1A9h, so the slide shows as -2 and then -4 on tick 4. An empty
  // line opens each position (ticks 0, 5 and 8) and two close the report.
  struct Tick {
    const char* note3;
    const char* note4;
    const char* change4;
    char volume4;
  };
  const Tick ticks[] = {
      {"... ", "C-4 ", "   ", 'F'},  // 0: position 0
      {"... ", "... ", "   ", 'A'},  // 1
      {"C-4 ", "... ", "-02", 'A'},  // 2
      {"D-4 ", "... ", "   ", '0'},  // 3
      {"... ", "... ", "-04", 'C'},  // 4
      {"... ", "OFF ", "   ", '0'},  // 5: position 1
      {"... ", "C-4 ", "+06", 'C'},  // 6
      {"... ", "... ", "   ", 'C'},  // 7
      {"... ", "D-4 ", "-2F", 'C'},  // 8: position 2, 17Ch after 1ABh
      {"C-4 ", "... ", "   ", 'C'},  // 9
      {"... ", "... ", "   ", '0'},  // 10
      {"... ", "... ", "   ", '0'},  // 11
  };
  std::string trace;
  for (int t = 0; t < 12; ++t) {
    if (t == 0 || t == 5 || t == 8) trace += "\r\n";
    trace += scc_bank_tick(ticks[t].note3, ticks[t].note4, ticks[t].change4, ticks[t].volume4);
  }
  trace += "\r\n\r\n";
  const std::string module =
      module_opening("scc bank") +
      "; SCC SFX \r\n"
      "\r\n"
      "nc00\r\n"
      "  byte 0ABh,021h,00Fh,0C0h,0C4h,0C8h,0CCh,0D0h,0D4h,0D8h,0DCh,0E0h\r\n"
      "  byte 0E4h,0E8h,0ECh,0F0h,0F4h,0F8h,0FCh,000h,004h,008h,00Ch,010h\r\n"
      "  byte 014h,018h,01Ch,020h,024h,028h,02Ch,030h,034h,038h,03Ch,00Ah\r\n"
      "  byte 070h,0A9h,080h,011h,000h,070h,0A5h,031h,00Ch,0FFh,0FFh\r\n"
      "nc01\r\n"
      "  byte 07Ch,021h,00Ch,0C0h,0C4h,0C8h,0CCh,0D0h,0D4h,0D8h,0DCh,0E0h\r\n"
      "  byte 0E4h,0E8h,0ECh,0F0h,0F4h,0F8h,0FCh,000h,004h,008h,00Ch,010h\r\n"
      "  byte 014h,018h,01Ch,020h,024h,028h,02Ch,030h,034h,038h,03Ch,000h\r\n"
      "  byte 080h,040h,000h,008h,010h,018h,020h,028h,030h,038h,040h,048h\r\n"
      "  byte 050h,058h,060h,068h,070h,078h,080h,088h,090h,098h,0A0h,0A8h\r\n"
      "  byte 0B0h,0B8h,0C0h,0C8h,0D0h,0D8h,0E0h,0E8h,0F0h,0F8h,0FFh,0FFh\r\n"
      "\r\n" +
      kRule + "\r\n" + kModuleClosing;
  EXPECT_EQ(converted(scc_bank(), {"-x", "-r"}), trace + module);
}

// PSG volume macro 0 holds level 15, so the tone volume register is the channel volume (16
// with the envelope on). One tick a row.
//
// Position 0 (4 ticks): tone channel C plays C-4 (period 1ACh) with tone and noise on
// (mixer mode 3) at volume 15; the noise channel sets period 5, and 9 on tick 3. From tick 1
// a slide up by 2 a tick (1AAh, 1A8h, 1A6h). On tick 2 the envelope is switched on as well
// (mode 7) with shape 0Eh and envelope control 08h, so the AM channel's period 0180h drives
// the envelope registers; it sets 0190h on tick 3. Notes on tone channel B (silent: it has
// no volume) on ticks 2 and 3 are markers.
// Position 1 (4 ticks): channel C plays D-4 (period 17Dh) with the tone alone and falls
// silent on tick 6.
//
// SCC channel 4 plays sample 0 of the kit with the note C-4 and volume 15 (command 7/7,
// speed mask 1). With -x every sample is an instrument sample: each frame is loaded as the
// channel's waveform and rescales the period register 427: ((427 * 614) / 256 + 1) * rate /
// 1024 gives 401h for the first frame (rate 1024) and 200h for the second (rate 512). The end
// frame on tick 2 clears the note, so the effect lasts 2 ticks; position 1 has none.
SongDescription psg_bank() {
  SongDescription song;
  song.title = "ay bank";
  song.positions = {0, 1};
  song.stop_position = 1;
  song.loop_end_position = 0xFF;
  song.macro(3, 0) = byte_macro({0x1E}, 0xFF);
  song.macro(7, 0) = byte_macro({0x1E}, 0xFF);

  song.pattern(0).row_count = 4;
  song.pattern(0).tracks[4] = {masked_event(0, 0xF1, {0x7F, 0x00, 0x02, 0x31, 0x0F})};
  song.pattern(0).tracks[7] = {masked_event(0, 0x91, {0x07, 0x31, 0x0F}),
                               masked_event(1, 0x04, {0x22}),
                               masked_event(2, 0xE0, {0x0F, 0x08, 0x0E})};
  song.pattern(0).tracks[6] = {short_event(2, 0x31), short_event(3, 0x31)};
  song.pattern(0).tracks[8] = {masked_event(0, 0x40, {0x05}), masked_event(3, 0x40, {0x09})};
  song.pattern(0).tracks[9] = {masked_event(2, 0x60, {0x01, 0x80}),
                               masked_event(3, 0x60, {0x01, 0x90})};
  song.pattern(1).row_count = 4;
  song.pattern(1).tracks[7] = {masked_event(0, 0x90, {0x03, 0x33}), masked_event(2, 0x01, {0x00})};
  return song;
}

// Effect nc00: 01h, 24h (period high nibble 4, volume changed), 0Fh and the first frame;
// then 00h, 02h (period 200h, volume kept, waveform changed) and the second frame; FFh, FFh.
// Effect ny00, flag byte = volume (01h) + tone code * 2 + noise code * 8 + envelope code *
// 20h + shape (80h), each followed by its registers:
//   0: 1Fh: volume 0Fh, tone 1ACh in full (code 3), noise 05h (code 3);
//   1: 0Ah: tone low byte AAh (code 1), noise unchanged (code 1);
//   2: the marker 40h, then EBh: volume 10h (envelope), tone A8h, envelope 0180h in full,
//      shape 0Eh;
//   3: 3Ah: tone A6h, noise 09h, envelope low byte 90h; the marker is not written again;
//   and the end byte 10h.
// Effect ny01 (cut to its 2 audible ticks): 07h: volume 0Fh, tone 17Dh; 04h: tone kept; 10h.
TEST(SfxEndToEnd, BothChipsAndAnInstrumentSampleWithoutSampleFiles) {
  KitDescription kit;
  kit.samples = {sample({data_frame(1024, 0x20), data_frame(512, 0xE0), end_frame()})};
  const std::string module =
      module_opening("ay bank") +
      "; SCC SFX \r\n"
      "\r\n"
      "nc00\r\n"
      "  byte 001h,024h,00Fh,020h,020h,020h,020h,020h,020h,020h,020h,020h\r\n"
      "  byte 020h,020h,020h,020h,020h,020h,020h,020h,020h,020h,020h,020h\r\n"
      "  byte 020h,020h,020h,020h,020h,020h,020h,020h,020h,020h,020h,000h\r\n"
      "  byte 002h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h\r\n"
      "  byte 0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h\r\n"
      "  byte 0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0E0h,0FFh,0FFh\r\n"
      "\r\n" +
      kRule +
      "\r\n"
      "; AY SFX \r\n"
      "\r\n"
      "ny00\r\n"
      "  byte 01Fh,00Fh,0ACh,001h,005h,00Ah,0AAh,040h,0EBh,010h,0A8h,080h\r\n"
      "  byte 001h,00Eh,03Ah,0A6h,009h,090h,010h\r\n"
      "ny01\r\n"
      "  byte 007h,00Fh,07Dh,001h,004h,010h\r\n" +
      kModuleClosing;
  std::set<std::string> files;
  EXPECT_EQ(converted(psg_bank(), {"-x", "-e"}, &kit, &files), module);
  // The bank started sample 0, yet effect mode writes no sample file, even with -e.
  EXPECT_EQ(files, (std::set<std::string>{"bank.sng", "bank.sng.i", "kit.smp"}));
}

}  // namespace
}  // namespace convzbl
