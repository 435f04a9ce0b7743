#pragma once
// The pieces every generated text is made of. All numbers are upper-case hexadecimal; numeric
// operands carry a leading "0" and a trailing "h" so the assembler never reads them as labels;
// every line ends in CR LF. Emitters only append and never fail: a buffer that runs full marks
// itself overflowed.

#include <cstdint>
#include <string_view>

#include "output/output_buffer.h"

namespace convzbl {

void emit_newline(OutputBuffer& out);
void emit_space(OutputBuffer& out);
void emit_comma(OutputBuffer& out);
void emit_comment_lead(OutputBuffer& out);  // "; "
void emit_rule(OutputBuffer& out);          // ";" and 120 "-", then the line end

// Digits of the low 4, 8 and 16 bits of value.
void emit_hex1(OutputBuffer& out, uint32_t value);
void emit_hex2(OutputBuffer& out, uint32_t value);
void emit_hex4(OutputBuffer& out, uint32_t value);

void emit_byte_value(OutputBuffer& out, uint32_t value);  // 0A5h: low 8 bits
void emit_word_value(OutputBuffer& out, uint32_t value);  // 04000h: low 16 bits
void emit_byte_directive(OutputBuffer& out);              // "  byte "
void emit_word_directive(OutputBuffer& out);              // "  word "

void emit_label(OutputBuffer& out, std::string_view prefix, uint32_t number);        // cp001A
void emit_short_label(OutputBuffer& out, std::string_view prefix, uint32_t number);  // se1A
void emit_jump_label(OutputBuffer& out, uint32_t offset);                            // .j0012
// A part reference through the cad macro: kind c, number 3 give cad(cp0003).
void emit_ref(OutputBuffer& out, char kind, uint32_t number);
// A reference to an entry label inside a part: cad(cp0003.j0012).
void emit_ref_into(OutputBuffer& out, char kind, uint32_t number, uint32_t offset);

// Four characters: "OFF " for 0, else note name, octave digit and a space (2 gives "C-0 ").
// Note values are twice the note number plus 2 and so even; the odd value 1, which names no
// note, is shown as "??? " so the column stays aligned and the oddity stays visible.
void emit_note_name(OutputBuffer& out, uint8_t note);
void emit_no_note(OutputBuffer& out);  // "... "
// Three characters: spaces when equal, else the sign and the size of the change, capped at FF.
void emit_delta(OutputBuffer& out, uint32_t current16, uint32_t previous16);
// Three characters, for bits 0, 1, 2: "|" when set, "-" when clear.
void emit_channel_switches(OutputBuffer& out, uint8_t flags);
void emit_marker(OutputBuffer& out);  // ">"
// The cad macro definition that turns a label's address into a two-byte part reference; five
// lines and a blank.
void emit_cad_block(OutputBuffer& out);
void emit_text(OutputBuffer& out, std::string_view text);
void emit_line(OutputBuffer& out, std::string_view text);  // the text and a line end

// Writes "  byte" lines of at most a given number of items, separated by single commas. An
// item is one value or several comma-separated values that belong together; the writer only
// counts. The separator in front of an item is written when the item begins, so the caller
// needs no look-ahead.
class ItemLineWriter {
 public:
  ItemLineWriter(OutputBuffer& out, int items_per_line) : out_(out), per_line_(items_per_line) {}

  // Opens a line with the byte directive, or separates the item from the previous one.
  void begin_item();
  // Ends the current line at once, whatever its count; the next item opens a new line.
  void break_line();
  // Ends the last line; writes nothing when no line is open.
  void finish();

  bool line_open() const { return on_line_ > 0; }

 private:
  OutputBuffer& out_;
  int per_line_;
  int on_line_ = 0;
};

}  // namespace convzbl
