/*
 * Checks the module text that write_effect_module puts in an OutputBuffer against strings built
 * here from three pieces: an opening with the title, the chip sections and a closing. Most effects
 * are placed straight in the part tables of a StreamTables, so the expected bytes are plain. The
 * last test fills them through select_scc_effects and then store_scc_effects, in that order,
 * because storing takes the count that selecting returns.
 */
#include "sfx/sfx_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/buffer_text.h"
#include "sfx/effect_parts.h"
#include "sfx/effect_selection.h"
#include "sfx/effect_ticks.h"

namespace convzbl {
namespace {

using testing::buffer_text;
using testing::Bytes;

const std::string kRule = ";" + std::string(120, '-') + "\r\n";

// A title longer than the header's field is cut. Bytes behind a shorter one keep the SongHeader
// default, which the module shows as spaces.
SongHeader header_titled(const std::string& title) {
  SongHeader header;
  for (std::size_t i = 0; i < title.size() && i < header.title.size(); ++i) {
    header.title[i] = static_cast<uint8_t>(title[i]);
  }
  return header;
}

// Stores the given effects as parts 0, 1, ... of the stream.
void store_parts(StreamTables& stream, const std::vector<Bytes>& effects) {
  // The effects lie back to back in the pool: lengths 12 and 13 give offsets 0 and 12 and a fill
  // of 25.
  int32_t fill = 0;
  for (std::size_t j = 0; j < effects.size(); ++j) {
    stream.part_offset[j] = fill;
    stream.part_length[j] = static_cast<int32_t>(effects[j].size());
    for (uint8_t byte : effects[j]) stream.part_pool[fill++] = byte;
  }
  stream.part_pool_fill = fill;
}

// Nothing is padded here, so title_text must already have its 32 characters.
std::string opening(const std::string& title_text) {
  return "; Zembrel sfx format\r\n; song title: " + title_text +
         "\r\n\r\n  module sfx0\r\n\r\n\r\n" + kRule + "\r\n";
}

const std::string kClosing = "\r\n" + kRule + "\r\n  endmodule \r\n";

TEST(SfxModule, WithoutEffectsOnlyTheFrameIsWritten) {
  // Zero, CR and LF in the title are written as spaces; the line keeps 32 title characters.
  std::string title = "Boom";
  // The zero is added as a single character because a string literal would end at it when turned
  // into a std::string.
  title += '\0';
  title += "bank";
  title += '\r';
  title += '\n';
  title += "v2";
  // The 13 characters are 4 + 1 + 4 + 2 + 2; CR and LF each become a space, hence the two spaces
  // before v2.
  const std::string title_text = "Boom bank  v2" + std::string(32 - 13, ' ');
  StreamTables scc(kSccStreamLimits);
  StreamTables tone(kToneStreamLimits);
  OutputBuffer out(4096);
  write_effect_module(header_titled(title), scc, 0, tone, 0, out);
  EXPECT_EQ(buffer_text(out), opening(title_text) + kClosing);
}

TEST(SfxModule, EffectsAreCutIntoLinesOfTwelveBytes) {
  StreamTables scc(kSccStreamLimits);
  StreamTables tone(kToneStreamLimits);
  Bytes twelve;
  for (uint8_t b = 1; b <= 12; ++b) twelve.push_back(b);
  Bytes thirteen = twelve;
  // Twelve bytes fill one line and must not leave an empty byte line behind them; the thirteenth
  // opens a second line.
  thirteen.push_back(0xFF);
  store_parts(scc, {twelve, thirteen});
  store_parts(tone, {{0x10}});
  const std::string title_text(32, ' ');
  const std::string twelve_line =
      "  byte 001h,002h,003h,004h,005h,006h,007h,008h,009h,00Ah,00Bh,00Ch\r\n";
  // The SCC section brings its own rule. The AY section has none, since the closing supplies one.
  const std::string scc_section = "; SCC SFX \r\n\r\nnc00\r\n" + twelve_line + "nc01\r\n" +
                                  twelve_line + "  byte 0FFh\r\n\r\n" + kRule + "\r\n";
  const std::string psg_section = "; AY SFX \r\n\r\nny00\r\n  byte 010h\r\n";

  struct Case {
    const char* name;
    int32_t scc_count;
    int32_t psg_count;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"both chips", 2, 1, scc_section + psg_section},
      {"SCC only: no AY heading", 2, 0, scc_section},
      {"PSG only: no SCC heading or rule", 0, 1, psg_section},
  };
  // The tables stay filled in each case, so a section is left out because its count is 0, not
  // because its parts are missing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputBuffer out(4096);
    write_effect_module(SongHeader{}, scc, c.scc_count, tone, c.psg_count, out);
    EXPECT_EQ(buffer_text(out), opening(title_text) + c.body + kClosing);
  }
}

TEST(SfxModule, LabelsCountEffectsNotPositions) {
  // SCC effects in positions 1, 4 and 7 of a bank of one-tick positions: the last is nc02.
  SnapshotTables ticks(8);
  testing::clear_ticks(ticks, 8);
  PositionTable positions;
  positions.pn = 8;
  // Position p is just tick p, so an effect set on tick 7 belongs to position 7.
  for (int p = 0; p < 8; ++p) {
    positions.pos_start[p] = p;
    positions.pos_length[p] = 1;
  }
  testing::set_scc(ticks, 1, 2, 0x101, 1);
  testing::set_scc(ticks, 4, 2, 0x104, 4);
  testing::set_scc(ticks, 7, 2, 0x107, 7);
  for (uint32_t t : {1u, 4u, 7u}) testing::set_scc_wave(ticks, t, testing::ramp_wave(0));

  StreamTables scc(kSccStreamLimits);
  StreamTables tone(kToneStreamLimits);
  int32_t count = 0;
  ASSERT_TRUE(select_scc_effects(ticks, positions, scc, count).is_ok());
  ASSERT_TRUE(store_scc_effects(ticks, count, scc).is_ok());
  OutputBuffer out(65536);
  write_effect_module(SongHeader{}, scc, count, tone, 0, out);
  // The control byte 21h is period high nibble 1 plus 20h for a changed volume; the waveform
  // differs from the starting pattern, so it follows, beginning with 000h.
  const std::string text = buffer_text(out);
  // The effect of position 7 starts with its period low byte 7.
  EXPECT_NE(text.find("\r\nnc02\r\n  byte 007h,021h,007h,000h,"), std::string::npos);
  EXPECT_EQ(text.find("nc03"), std::string::npos);
  EXPECT_EQ(text.find("nc07"), std::string::npos);
}

}  // namespace
}  // namespace convzbl
