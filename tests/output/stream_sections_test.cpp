/*
 * Pins the text written for pattern lists and parts, and the code lengths that decide where it is
 * cut. The code_length tests use fixed cases and the compile-side encoders. The others fill a
 * StreamTables through fixture calls, whose order numbers the lists and parts, then render it and
 * compare the CRLF text. The expected text follows one line rule: a byte line holds at most eight
 * items, an item being a whole code, a reference in a list, or a byte that starts no code.
 */
#include "output/stream_sections.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compile/envelope_encoder.h"
#include "compile/scc_encoder.h"
#include "compile/tone_encoder.h"
#include "output/buffer_text.h"
#include "output/code_tokens.h"
#include "output/module_fixture.h"

namespace convzbl {
namespace {

using testing::add_list;
using testing::add_part;
using testing::add_sharing_part;
using testing::buffer_text;
using testing::Bytes;

// Renders into a fresh buffer, so the string holds the output of this one call.
std::string parts_text(const StreamTables& stream, StreamKind kind) {
  OutputBuffer out(1 << 20);
  write_parts(stream, kind, out);
  return buffer_text(out);
}

std::string lists_text(const StreamTables& stream, StreamKind kind) {
  OutputBuffer out(1 << 20);
  write_pattern_lists(stream, kind, out);
  return buffer_text(out);
}

TEST(CodeLength, FollowsEachStreamsRule) {
  struct Case {
    StreamKind kind;
    uint8_t first_byte;
    int length;
  };
  // Length 0 marks a byte that starts no code in that stream. The same byte can differ between
  // streams: 0x0E takes 4 bytes in scc, 1 in tone and 3 in envelope, so a length is meaningless
  // without its kind.
  const std::vector<Case> cases = {
      {StreamKind::scc, 0x00, 1},      {StreamKind::scc, 0x08, 2},
      {StreamKind::scc, 0x18, 1},      {StreamKind::scc, 0x94, 1},
      {StreamKind::scc, 0x02, 2},      {StreamKind::scc, 0x0A, 1},
      {StreamKind::scc, 0x22, 2},      {StreamKind::scc, 0x82, 2},
      {StreamKind::scc, 0xA2, 3},      {StreamKind::scc, 0xE2, 2},
      {StreamKind::scc, 0x16, 3},      {StreamKind::scc, 0x0E, 4},
      {StreamKind::scc, 0x01, 0},      {StreamKind::scc, 0x07, 0},
      {StreamKind::tone, 0x08, 2},     {StreamKind::tone, 0xA2, 3},
      {StreamKind::tone, 0x06, 3},     {StreamKind::tone, 0x0E, 1},
      {StreamKind::tone, 0x03, 0},     {StreamKind::envelope, 0x00, 1},
      {StreamKind::envelope, 0x04, 2}, {StreamKind::envelope, 0x08, 1},
      {StreamKind::envelope, 0x0C, 1}, {StreamKind::envelope, 0x02, 2},
      {StreamKind::envelope, 0xA2, 2}, {StreamKind::envelope, 0xE2, 3},
      {StreamKind::envelope, 0xC2, 2}, {StreamKind::envelope, 0x06, 1},
      {StreamKind::envelope, 0x0E, 3}, {StreamKind::envelope, 0x03, 0},
      {StreamKind::noise, 0x00, 1},    {StreamKind::noise, 0x04, 2},
      {StreamKind::noise, 0x08, 1},    {StreamKind::noise, 0x02, 1},
      {StreamKind::noise, 0xFE, 1},    {StreamKind::noise, 0x01, 0},
      {StreamKind::noise, 0x03, 0},
  };
  for (const auto& c : cases) {
    // The casts make a failure print numbers; a uint8_t would be streamed as a character.
    EXPECT_EQ(code_length(c.kind, c.first_byte), c.length)
        << "stream " << int(c.kind) << " byte " << int(c.first_byte);
  }
}

// Entry offsets come from the compiler's tail alignment, so the codes the writer cuts must
// be the codes the compiler walked.
TEST(CodeLength, AgreesWithTheStreamEncoders) {
  // The counter is an int because a uint8_t wraps from 255 to 0 and would never end the loop.
  for (int b = 0; b < 256; ++b) {
    const uint8_t first = uint8_t(b);
    // Bytes with length 0 are left out, so nothing is demanded of the encoder's function for a
    // byte that starts no code.
    if (code_length(StreamKind::scc, first) > 0) {
      EXPECT_EQ(code_length(StreamKind::scc, first), scc_code_length(first)) << b;
    }
    if (code_length(StreamKind::tone, first) > 0) {
      EXPECT_EQ(code_length(StreamKind::tone, first), tone_code_length(first)) << b;
    }
    if (code_length(StreamKind::envelope, first) > 0) {
      EXPECT_EQ(code_length(StreamKind::envelope, first), envelope_code_length(first)) << b;
    }
  }
}

TEST(PatternLists, CodesAreItemsAndReferencesNameTheirPart) {
  auto scc = std::make_unique<StreamTables>(kSccStreamLimits);
  // Nine codes of 2, 3, 4 and 1 bytes and two references; the reference bytes 25 34 name
  // part #1234h.
  add_list(*scc, {0x08, 0x01, 0xA2, 0x02, 0x03, 0x0E, 0x04, 0x05, 0x06, 0x10, 0x25, 0x34, 0x14,
                  0x18, 0x1C, 0x01, 0x07, 0x20});
  add_list(*scc, {0x08, 0x01}, 0);  // a duplicate is not written
  // This list is number 2: the duplicate above keeps its number although it is not written, so the
  // text goes from cl0000 to cl0002.
  add_list(*scc, {0x20});
  // Items count, not bytes: codes of 2, 3, 4 and 1 bytes, the first reference, 14, 18 and 1C make
  // eight, so the second reference opens a new line. A reference's high byte is its first byte
  // shifted right by one: 25h gives 12h, and 34h follows as the low byte.
  EXPECT_EQ(lists_text(*scc, StreamKind::scc),
            "cl0000\r\n"
            "  byte 008h,001h,0A2h,002h,003h,00Eh,004h,005h,006h,010h,cad(cp1234),014h,018h,"
            "01Ch\r\n"
            "  byte cad(cp0007),020h\r\n"
            "cl0002\r\n"
            "  byte 020h\r\n");
}

TEST(Parts, EntryLabelsAndTheLineRuleAroundThem) {
  auto scc = std::make_unique<StreamTables>(kSccStreamLimits);
  // Part #0: eight one-byte codes, then the tail that part #1 jumps into.
  add_part(*scc, {0x10, 0x14, 0x18, 0x1C, 0x20, 0x24, 0x28, 0x2C, 0x30, 0xA4, 0x18, 0x94});
  // The last three arguments are the part that holds the tail, the offset in it, and the count of
  // bytes this part keeps. Here 04 stays, and 30 A4 18 94 is found at offset 8 of part #0.
  add_sharing_part(*scc, {0x04, 0x30, 0xA4, 0x18, 0x94}, 0, 8, 1);
  // Part #2 is entered at its first byte by part #3.
  add_part(*scc, {0x1C, 0x1C, 0x1C, 0x1C});
  add_sharing_part(*scc, {0x08, 0x05, 0x1C, 0x1C, 0x1C, 0x1C}, 2, 0, 2);
  // Not written: a copied-in part and a part nothing uses.
  add_part(*scc, {0x10, 0x10, 0x10, 0x10});
  // Parts are numbered in the order they are added, so the flag hits the part just added, #4, and
  // the zero reference count below hits #5.
  scc->part_inlined[4] = 1;
  add_part(*scc, {0x14, 0x14, 0x14, 0x14});
  scc->part_refs[5] = 0;
  // The label at offset 8 falls where the line is full anyway, and no empty line appears between.
  // Parts that end in a jump carry no closing 000h, because the holder's tail supplies it.
  EXPECT_EQ(parts_text(*scc, StreamKind::scc),
            "cp0000\r\n"
            "  byte 010h,014h,018h,01Ch,020h,024h,028h,02Ch\r\n"
            ".j0008\r\n"
            "  byte 030h,0A4h,018h,094h\r\n"
            "  byte 000h\r\n"
            "cp0001\r\n"
            "  byte 004h\r\n"
            "  byte cad(cp0000.j0008)\r\n"
            "cp0002\r\n"
            ".j0000\r\n"
            "  byte 01Ch,01Ch,01Ch,01Ch\r\n"
            "  byte 000h\r\n"
            "cp0003\r\n"
            "  byte 008h,005h\r\n"
            "  byte cad(cp0002.j0000)\r\n");
}

TEST(Parts, JumpsIntoABorrowedTailLandInThePartThatHoldsIt) {
  auto tone = std::make_unique<StreamTables>(kToneStreamLimits);
  // Part #1 keeps 10 and borrows 30 A4 18 94 from offset 2 of part #0. Part #2 asks for offset 2
  // of part #1, inside what part #1 borrowed (A4, offset 3 of part #0), and part #3 for offset 2
  // of part #2, two borrowings deep (18, offset 4 of part #0).
  add_part(*tone, {0x10, 0x14, 0x30, 0xA4, 0x18, 0x94});
  add_sharing_part(*tone, {0x10, 0x30, 0xA4, 0x18, 0x94}, 0, 2, 1);
  // Offset 2 of part #1 lies one byte into its borrowed tail, which starts at offset 2 of part #0:
  // 2 - 1 + 2 = 3.
  add_sharing_part(*tone, {0x0C, 0xA4, 0x18, 0x94}, 1, 2, 1);
  // The same step is taken twice: offset 2 of part #2 is 2 - 1 + 2 = 3 in part #1, and that is 3 -
  // 1 + 2 = 4 in part #0. A label in part #1 or #2 would name a byte that is not written there.
  add_sharing_part(*tone, {0x08, 0x09, 0x18, 0x94}, 2, 2, 2);
  EXPECT_EQ(parts_text(*tone, StreamKind::tone),
            "ap0000\r\n"
            "  byte 010h,014h\r\n"
            ".j0002\r\n"
            "  byte 030h\r\n"
            ".j0003\r\n"
            "  byte 0A4h\r\n"
            ".j0004\r\n"
            "  byte 018h,094h\r\n"
            "  byte 000h\r\n"
            "ap0001\r\n"
            "  byte 010h\r\n"
            "  byte cad(ap0000.j0002)\r\n"
            "ap0002\r\n"
            "  byte 00Ch\r\n"
            "  byte cad(ap0000.j0003)\r\n"
            "ap0003\r\n"
            "  byte 008h,009h\r\n"
            "  byte cad(ap0000.j0004)\r\n");
}

TEST(Parts, EveryByteIsWrittenEvenWhereNoCodeStarts) {
  auto envelope = std::make_unique<StreamTables>(kEnvelopeStreamLimits);
  // Codes 04 11 | 03 | E2 01 02 | 06 | 01 | 0E 05 06 | 08 | 0C, then C2 07 on a line of its own;
  // the bytes 03 and 01 start no code and still take one item each.
  add_part(*envelope, {0x04, 0x11, 0x03, 0xE2, 0x01, 0x02, 0x06, 0x01, 0x0E, 0x05, 0x06, 0x08, 0x0C,
                       0xC2, 0x07});
  // The first line holds 13 bytes but only eight items. Stepping by code length alone would never
  // get past 03, whose length is 0.
  EXPECT_EQ(parts_text(*envelope, StreamKind::envelope),
            "mp0000\r\n"
            "  byte 004h,011h,003h,0E2h,001h,002h,006h,001h,00Eh,005h,006h,008h,00Ch\r\n"
            "  byte 0C2h,007h\r\n"
            "  byte 000h\r\n");
}

TEST(Parts, LongPartKeepsItsEntryLabels) {
  auto scc = std::make_unique<StreamTables>(kSccStreamLimits);
  add_part(*scc, Bytes(3000, 0x10));
  // Offset 2996 is 0BB4h. It is 374 full lines and four items into the part, so the label has to
  // break a line that is only half full.
  add_sharing_part(*scc, {0x14, 0x10, 0x10, 0x10, 0x10}, 0, 2996, 1);
  const std::string text = parts_text(*scc, StreamKind::scc);
  EXPECT_NE(text.find("\r\n.j0BB4\r\n  byte 010h,010h,010h,010h\r\n  byte 000h\r\ncp0001\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("cad(cp0000.j0BB4)"), std::string::npos);
}

TEST(Parts, NoiseParts) {
  auto noise = std::make_unique<StreamTables>(kNoiseStreamLimits);
  // An empty part still gets its label and the closing 000h, so it can be referred to.
  add_part(*noise, {});
  // The 00 in the middle is an ordinary one-byte code and does not end the part.
  add_part(*noise, {0x04, 0x10, 0x02, 0x06, 0x00, 0x08, 0x0C, 0x04, 0x11, 0x0A, 0x0E});
  EXPECT_EQ(parts_text(*noise, StreamKind::noise),
            "np0000\r\n"
            "  byte 000h\r\n"
            "np0001\r\n"
            "  byte 004h,010h,002h,006h,000h,008h,00Ch,004h,011h,00Ah\r\n"
            "  byte 00Eh\r\n"
            "  byte 000h\r\n");
}

}  // namespace
}  // namespace convzbl
