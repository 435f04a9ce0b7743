/*
 * Compares the text of the small output functions with exact strings, blanks and CR LF included.
 * Most tests go through emitted, which hands a fresh OutputBuffer to a lambda and reads it back as
 * a string, so no text carries over between cases. The line writer tests write their items into
 * the same buffer between calls to the writer. The last test fills a six-byte buffer of its own to
 * reach the capacity limit.
 */
#include "output/emitters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "output/buffer_text.h"

namespace convzbl {
namespace {

using testing::buffer_text;

// The longest text expected through this helper is the rule, 1 + 120 + 2 = 123 bytes, so 4096
// leaves ample room.
std::string emitted(const std::function<void(OutputBuffer&)>& write) {
  OutputBuffer out(4096);
  write(out);
  return buffer_text(out);
}

struct EmitCase {
  const char* what;
  std::function<void(OutputBuffer&)> write;
  std::string expected;
};

TEST(Emitters, ProduceExactCharacters) {
  // A number too wide for its field loses its high digits: 70000 is 11170h, and four digits keep
  // 1170. Byte and word values get a leading 0, so that 0A5h starts with a digit and an assembler
  // reads it as a number, not a name.
  const std::vector<EmitCase> cases = {
      {"newline", [](OutputBuffer& o) { emit_newline(o); }, "\r\n"},
      {"comment lead", [](OutputBuffer& o) { emit_comment_lead(o); }, "; "},
      {"hex1 keeps low nibble", [](OutputBuffer& o) { emit_hex1(o, 0x3A); }, "A"},
      {"hex2 keeps low byte", [](OutputBuffer& o) { emit_hex2(o, 0x1C5); }, "C5"},
      {"hex4 of 70000", [](OutputBuffer& o) { emit_hex4(o, 70000); }, "1170"},
      {"byte 0", [](OutputBuffer& o) { emit_byte_value(o, 0); }, "000h"},
      {"byte 165", [](OutputBuffer& o) { emit_byte_value(o, 165); }, "0A5h"},
      {"byte 255", [](OutputBuffer& o) { emit_byte_value(o, 255); }, "0FFh"},
      {"word 16384", [](OutputBuffer& o) { emit_word_value(o, 16384); }, "04000h"},
      {"word 0xBEEF", [](OutputBuffer& o) { emit_word_value(o, 0xBEEF); }, "0BEEFh"},
      {"directives",
       [](OutputBuffer& o) {
         emit_byte_directive(o);
         emit_word_directive(o);
       },
       "  byte   word "},
      {"label", [](OutputBuffer& o) { emit_label(o, "cp", 26); }, "cp001A"},
      {"one-letter label", [](OutputBuffer& o) { emit_label(o, "w", 2); }, "w0002"},
      {"short label", [](OutputBuffer& o) { emit_short_label(o, "se", 0x1AB); }, "seAB"},
      {"jump label", [](OutputBuffer& o) { emit_jump_label(o, 18); }, ".j0012"},
      {"ref", [](OutputBuffer& o) { emit_ref(o, 'c', 3); }, "cad(cp0003)"},
      {"ref of noise part", [](OutputBuffer& o) { emit_ref(o, 'n', 0x103); }, "cad(np0103)"},
      {"ref into", [](OutputBuffer& o) { emit_ref_into(o, 'c', 3, 18); }, "cad(cp0003.j0012)"},
      {"ref into AM part", [](OutputBuffer& o) { emit_ref_into(o, 'm', 7, 0x12); },
       "cad(mp0007.j0012)"},
      {"no note", [](OutputBuffer& o) { emit_no_note(o); }, "... "},
      {"switches none", [](OutputBuffer& o) { emit_channel_switches(o, 0); }, "---"},
      {"switches tone", [](OutputBuffer& o) { emit_channel_switches(o, 1); }, "|--"},
      {"switches noise and envelope", [](OutputBuffer& o) { emit_channel_switches(o, 6); }, "-||"},
      {"switches ignore bit 3", [](OutputBuffer& o) { emit_channel_switches(o, 0x0F); }, "|||"},
      {"marker", [](OutputBuffer& o) { emit_marker(o); }, ">"},
      {"text", [](OutputBuffer& o) { emit_text(o, "sccwaves"); }, "sccwaves"},
      {"line", [](OutputBuffer& o) { emit_line(o, "  dephase"); }, "  dephase\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(emitted(c.write), c.expected) << c.what;
}

TEST(Emitters, RuleIsOneLineOf121Characters) {
  EXPECT_EQ(emitted([](OutputBuffer& o) { emit_rule(o); }), ";" + std::string(120, '-') + "\r\n");
}

TEST(Emitters, CadBlockIsFiveLinesAndABlank) {
  // The blanks at the ends of the first two lines belong to the expected text. The ifndef guard
  // leaves the macro out when cad is already defined.
  EXPECT_EQ(emitted([](OutputBuffer& o) { emit_cad_block(o); }),
            "  ifndef cad  \r\n"
            "  macro cad 1 \r\n"
            "  exitmacro low ( high ( @1-4000h)*2+1),low @1\r\n"
            "  endm\r\n"
            "  endif\r\n"
            "\r\n");
}

TEST(Emitters, NoteNames) {
  // From 2 on, two neighbouring values share a name and an octave spans 24 values. For 38, (38 -
  // 2) / 2 = 18 half steps, which is octave 1, step 6: F#1. The octave is one hex digit, so octave
  // 10 is written as A.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "OFF "},   {1, "??? "},   {2, "C-0 "},   {3, "C-0 "},   {4, "C#0 "},
      {24, "B-0 "},  {26, "C-1 "},  {38, "F#1 "},  {50, "C-2 "},  {216, "B-8 "},
      {218, "C-9 "}, {240, "B-9 "}, {242, "C-A "}, {254, "F#A "}, {255, "F#A "},
  };
  for (const auto& [note_value, name] : cases) {
    const int note = note_value;  // a lambda may not capture a structured binding
    EXPECT_EQ(emitted([&](OutputBuffer& o) { emit_note_name(o, uint8_t(note)); }), name)
        << "note value " << note;
  }
}

TEST(Emitters, SignedDifference) {
  struct Case {
    uint32_t current, previous;
    std::string expected;
  };
  // The size is clamped, not cut: 300 is 12Ch and gives FF, not 2C. Equal values give three
  // blanks, which keeps the width the same.
  const std::vector<Case> cases = {
      {0x123, 0x123, "   "}, {0x110, 0x100, "+10"}, {0x100, 0x110, "-10"},
      {300, 0, "+FF"},       {0, 300, "-FF"},       {255, 0, "+FF"},
      {0, 255, "-FF"},       {1, 0, "+01"},         {0xFFFF, 0, "+FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(emitted([&](OutputBuffer& o) { emit_delta(o, c.current, c.previous); }), c.expected)
        << c.current << " after " << c.previous;
  }
}

std::string item_lines(int per_line, int items) {
  return emitted([&](OutputBuffer& o) {
    ItemLineWriter line(o, per_line);
    for (int i = 0; i < items; ++i) {
      // Has to come before the item's text, because it writes what stands in front of it: the line
      // start or a comma.
      line.begin_item();
      emit_byte_value(o, uint32_t(i));
    }
    line.finish();
  });
}

TEST(ItemLineWriter, FillsLinesOfNItems) {
  EXPECT_EQ(item_lines(8, 0), "");
  EXPECT_EQ(item_lines(8, 1), "  byte 000h\r\n");
  // A count that fills the last line exactly must not leave an empty line behind it.
  EXPECT_EQ(item_lines(8, 8), "  byte 000h,001h,002h,003h,004h,005h,006h,007h\r\n");
  EXPECT_EQ(item_lines(8, 9),
            "  byte 000h,001h,002h,003h,004h,005h,006h,007h\r\n"
            "  byte 008h\r\n");
  EXPECT_EQ(item_lines(3, 7),
            "  byte 000h,001h,002h\r\n"
            "  byte 003h,004h,005h\r\n"
            "  byte 006h\r\n");
}

TEST(ItemLineWriter, BreakLineEndsAnOpenLineOnceAndRestartsTheCount) {
  const std::string text = emitted([](OutputBuffer& o) {
    ItemLineWriter line(o, 2);
    line.break_line();  // nothing open yet: no empty line
    for (int i = 0; i < 2; ++i) {
      line.begin_item();
      emit_byte_value(o, 1);
    }
    line.break_line();  // the line is full: one line end, not two
    // The label bypasses the line writer, so the open line has to be ended first, or .j0002 would
    // run on after the last item.
    emit_line(o, ".j0002");
    line.begin_item();
    emit_byte_value(o, 2);
    line.break_line();
    // If the 2 before the break still counted towards the limit of two, 3 would fill the line and
    // 4 would open another.
    line.begin_item();
    emit_byte_value(o, 3);
    line.begin_item();
    emit_byte_value(o, 4);
    line.finish();
  });
  EXPECT_EQ(text,
            "  byte 001h,001h\r\n"
            ".j0002\r\n"
            "  byte 002h\r\n"
            "  byte 003h,004h\r\n");
}

TEST(OutputBuffer, MarksOverflowInsteadOfWritingPastCapacity) {
  OutputBuffer out(6);
  emit_word_value(out, 0x1234);  // six bytes: fits exactly
  EXPECT_FALSE(out.overflowed());
  emit_space(out);
  EXPECT_TRUE(out.overflowed());
  // The seventh byte is dropped and the six before it stay unchanged.
  EXPECT_EQ(buffer_text(out), "01234h");
}

}  // namespace
}  // namespace convzbl
