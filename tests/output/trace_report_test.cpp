/*
 * Checks the trace report, which prints one text line per tick and then a dump of the waveform
 * table. A test starts from zeroed ticks, sets the few log records it is about, and renders the
 * report with a WaveTables. The text is then split at its CRLFs and compared by line index, so the
 * blank lines count too. Differences between ticks matter: a period change is shown against the
 * tick before, which is why the helpers set periods tick by tick.
 */
#include "output/trace_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "output/buffer_text.h"
#include "support/snapshot_ticks.h"

namespace convzbl {
namespace {

using testing::buffer_text;

// Ticks whose records are all zero, ready to be filled in.
std::unique_ptr<SnapshotTables> silent_ticks(uint32_t count) {
  auto ticks = std::make_unique<SnapshotTables>(count);
  ticks->tick_count = count;
  testing::zero_ticks(*ticks, count);
  return ticks;
}

// A CRLF closes a line instead of separating two, so text that ends in one yields no extra empty
// entry, while a blank line yields "".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      // The marker makes an unterminated last line differ from the expected text instead of
      // passing as a complete one.
      lines.push_back("<no line end>" + text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::string trace_text(const SnapshotTables& ticks, const WaveTables& waves, bool all = false) {
  OutputBuffer out(1 << 20);
  write_trace_report(ticks, waves, all, out);
  return buffer_text(out);
}

// The period is stored low byte first: 0x110 becomes 0x10, 0x01.
void set_scc_period(SnapshotTables& ticks, uint32_t t, int k, uint32_t period) {
  ticks.scc_registers_log.at(t).period[k][0] = uint8_t(period);
  ticks.scc_registers_log.at(t).period[k][1] = uint8_t(period >> 8);
}

// Channel k owns registers 2k (low byte) and 2k + 1 (high byte) of the first bank, so channel 2
// writes registers 4 and 5.
void set_tone_period(SnapshotTables& ticks, uint32_t t, int k, uint32_t period) {
  ticks.psg_registers_log.at(t).bank[0][2 * k] = uint8_t(period);
  ticks.psg_registers_log.at(t).bank[0][2 * k + 1] = uint8_t(period >> 8);
}

TEST(TraceReport, TickLinesShowEveryChannel) {
  auto ticks = silent_ticks(3);
  auto waves = std::make_unique<WaveTables>();
  waves->wave_count = 2;
  waves->wave_table[0].fill(0x11);
  waves->wave_table[1].fill(0x22);
  waves->wave_used = {1, 1};

  ticks->position_start_log.at(0) = 1;
  ticks->position_start_log.at(2) = 1;
  for (uint32_t t = 0; t < 3; ++t) {
    // Tick 1 shows the change as +10 in hex. Tick 0 has no tick before it and shows none, and tick
    // 2 repeats the period and stays blank.
    set_scc_period(*ticks, t, 0, t == 0 ? 0x100 : 0x110);
    // The fall of 300 is 12Ch, too wide for two hex digits, and is shown as -FF.
    set_tone_period(*ticks, t, 0, t == 0 ? 300 : 0);
    set_tone_period(*ticks, t, 2, t == 0 ? 0x200 : 0x201);
  }
  // Tick 1: SCC channel 0 sounds F#1 at volume 15 (only the low nibble is shown), channel 2
  // starts sample 5, channel 3 loads table waveform 1, channel 4 loads an unknown waveform
  // while sample 3 plays.
  auto& flags = ticks->scc_tick_flags_log;
  flags.at(1, 0).note_set = 1;
  // The log holds twice the note index: 38 is index 19, and with C-0 at index 1 that is F#1. In
  // the same way 50 below is index 25, C-2.
  ticks->scc_channel_log.at(1, 0).note = 38;
  ticks->scc_registers_log.at(1).volume[0] = 0x1F;
  ticks->scc_sample_tick_log.at(1, 2).state = 0x15;
  ticks->scc_sample_events_log.at(1, 2).started = 1;
  // The same state without the started flag: tick 2 shows >---- where tick 1 shows the sample
  // number, >-05-.
  ticks->scc_sample_tick_log.at(2, 2).state = 0x15;
  flags.at(1, 3).wave_loaded = 1;
  uint8_t wave_22[32];
  std::memset(wave_22, 0x22, sizeof(wave_22));
  // The report names a loaded waveform by the table entry with the same 32 bytes. These match
  // entry 1 and give 0001; the 0x33 bytes below match no entry, so their cell shows no number.
  ticks->set_scc_wave(1, 3, wave_22);
  flags.at(1, 4).wave_loaded = 1;
  ticks->scc_sample_tick_log.at(1, 4).state = 3;
  uint8_t wave_33[32];
  std::memset(wave_33, 0x33, sizeof(wave_33));
  ticks->set_scc_wave(1, 4, wave_33);
  // PSG: A plays tone C-2 falling by 300, B noise and envelope, C an OFF rising by one.
  ticks->psg_channel_log.at(1, 0).mixer_mode = 1;
  ticks->psg_tick_flags_log.at(1, 0).note_taken = 1;
  ticks->psg_channel_log.at(1, 0).note = 50;
  // The mode's bits 1, 2 and 4 are drawn as three columns for tone, noise and envelope: 6 gives
  // -||, and mode 1 gives |--.
  ticks->psg_channel_log.at(1, 1).mixer_mode = 6;
  // The note stays 0, and a note taken with value 0 is printed as OFF.
  ticks->psg_tick_flags_log.at(1, 2).note_taken = 1;
  auto& psg = ticks->psg_registers_log.at(1).bank[0];
  psg[8] = 0x1A;
  psg[9] = 0x10;
  psg[10] = 3;
  psg[6] = 0x1F;
  psg[13] = 0x0E;
  psg[11] = 0x34;
  psg[12] = 0x12;

  const std::string quiet_scc = "...      0    ";
  // The fifth SCC cell is three blanks shorter than the others, so the five take 4 * 14 + 11 = 67
  // characters.
  const std::string quiet_scc_last = "...      0 ";
  const std::string first_tick = std::string("; ") + quiet_scc + quiet_scc + quiet_scc + quiet_scc +
                                 quiet_scc_last + std::string(25, ' ') + "  " +
                                 "--- ...      0    " + "--- ...      0    " +
                                 "--- ...      0    " + "00 0 0000";
  const std::string second_tick = std::string("; ") + "F#1  +10 F    " + quiet_scc + quiet_scc +
                                  quiet_scc + quiet_scc_last + "     " + "     " + ">-05-" +
                                  " 0001" + ">    " + "  " + "|-- C-2  -FF A    " +
                                  "-|| ...      0    " + "--- OFF  +01 3    " + "1F E 1234";
  const std::string third_tick = std::string("; ") + quiet_scc + quiet_scc + quiet_scc + quiet_scc +
                                 quiet_scc_last + "     " + "     " + ">----" + "     " + "     " +
                                 "  " + "--- ...      0    " + "--- ...      0    " +
                                 "--- ...      0    " + "00 0 0000";
  const std::vector<std::string> lines = lines_of(trace_text(*ticks, *waves));
  // An assertion that stops the test, because the checks below index the vector.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], first_tick);
  EXPECT_EQ(lines[2], second_tick);
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], third_tick);
  // The width is 2 for the prefix, 67 for the SCC cells, 25 for five waveform cells, 2 blanks, 3 *
  // 18 for the PSG cells and 9 for the noise, shape and envelope registers: 159.
  for (int i : {1, 2, 4}) EXPECT_EQ(lines[i].size(), 159u) << "line " << i;
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7].substr(0, 11), "; 0000  11 ");
  EXPECT_EQ(lines[8].substr(0, 11), "; 0001  22 ");
  EXPECT_EQ(lines[9], "");
}

TEST(TraceReport, WaveformDumpKeepsOneLinePerTableEntry) {
  auto ticks = silent_ticks(1);
  auto waves = std::make_unique<WaveTables>();
  waves->wave_count = 3;
  for (int i = 0; i < 3; ++i) {
    // Entries start 16 apart, so no two are equal and a line printed for the wrong entry shows up.
    // The highest byte is 32 + 31 = 3Fh.
    for (int b = 0; b < 32; ++b) waves->wave_table[i][b] = uint8_t(16 * i + b);
  }
  waves->wave_used = {1, 0, 1};
  std::string entry0 = "; 0000  ";
  std::string entry1 = "; 0001  ";
  std::string entry2 = "; 0002  ";
  const char* hex = "0123456789ABCDEF";
  for (int b = 0; b < 32; ++b) {
    entry0 += std::string{hex[b >> 4], hex[b & 15], ' '};
    entry1 += std::string{hex[(16 + b) >> 4], hex[(16 + b) & 15], ' '};
    entry2 += std::string{hex[(32 + b) >> 4], hex[(32 + b) & 15], ' '};
  }
  const std::vector<std::string> used_only = lines_of(trace_text(*ticks, *waves));
  ASSERT_EQ(used_only.size(), 7u);
  EXPECT_EQ(used_only[3], entry0);
  // The unused entry leaves a blank line, so an entry's place in the dump still tells its number.
  EXPECT_EQ(used_only[4], "");
  EXPECT_EQ(used_only[5], entry2);
  EXPECT_EQ(used_only[6], "");
  EXPECT_EQ(entry0.substr(0, 14), "; 0000  00 01 ");
  EXPECT_EQ(entry2.substr(entry2.size() - 6), "3E 3F ");

  // With the flag set, the unused entry is printed in the line that was blank, and the line count
  // stays at 7.
  const std::vector<std::string> every = lines_of(trace_text(*ticks, *waves, true));
  ASSERT_EQ(every.size(), 7u);
  EXPECT_EQ(every[4], entry1);
}

TEST(TraceReport, WithoutWaveformTableLoadsShowBlanksAndNoDumpFollows) {
  auto ticks = silent_ticks(2);
  auto waves = std::make_unique<WaveTables>();
  ticks->scc_tick_flags_log.at(1, 4).wave_loaded = 1;
  ticks->scc_sample_tick_log.at(1, 0).state = 0x0C;  // a sample that keeps playing
  const std::vector<std::string> lines = lines_of(trace_text(*ticks, *waves));
  ASSERT_EQ(lines.size(), 4u);  // no position start: no leading blank line
  // Skips the prefix and the SCC cells to reach the five waveform cells. Channel 0 shows its
  // running sample, and channel 4's load leaves its cell blank.
  EXPECT_EQ(lines[1].substr(2 + 67, 25), ">----" + std::string(20, ' '));
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "");
}

}  // namespace
}  // namespace convzbl
