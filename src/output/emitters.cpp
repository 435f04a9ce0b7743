/*
 * Builds the module's text from small pieces that append to one OutputBuffer and keep no state
 * between calls. Larger pieces are made of smaller ones: labels and references end in the hex
 * writers, and text of varying length goes through emit_text. ItemLineWriter is the exception with
 * state: it counts the items on the current line to choose between a directive, a comma and a new
 * line, so its user calls begin_item before writing an item's values and finish after the last.
 */
#include "output/emitters.h"

#include <cstring>

namespace convzbl {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Two characters per note, so note n of the octave starts at index 2 * n.
constexpr char kNoteNames[] = "C-C#D-D#E-F-F#G-G#A-A#B-";

uint8_t hex_digit(uint32_t value) {
  return static_cast<uint8_t>(kHexDigits[value & 15]);
}

}  // namespace

void emit_newline(OutputBuffer& out) {
  constexpr uint8_t kLineEnd[2] = {13, 10};
  out.append(kLineEnd, 2);
}

void emit_space(OutputBuffer& out) {
  out.append(uint8_t{' '});
}

void emit_comma(OutputBuffer& out) {
  out.append(uint8_t{','});
}

void emit_comment_lead(OutputBuffer& out) {
  emit_text(out, "; ");
}

void emit_rule(OutputBuffer& out) {
  uint8_t rule[121];
  rule[0] = ';';
  std::memset(rule + 1, '-', 120);
  out.append(rule, sizeof(rule));
  emit_newline(out);
}

void emit_hex1(OutputBuffer& out, uint32_t value) {
  out.append(hex_digit(value));
}

void emit_hex2(OutputBuffer& out, uint32_t value) {
  const uint8_t digits[2] = {hex_digit(value >> 4), hex_digit(value)};
  out.append(digits, 2);
}

void emit_hex4(OutputBuffer& out, uint32_t value) {
  const uint8_t digits[4] = {hex_digit(value >> 12), hex_digit(value >> 8), hex_digit(value >> 4),
                             hex_digit(value)};
  out.append(digits, 4);
}

void emit_byte_value(OutputBuffer& out, uint32_t value) {
  // One append for the whole value means that a nearly full buffer takes all four characters or
  // none of them.
  const uint8_t text[4] = {'0', hex_digit(value >> 4), hex_digit(value), 'h'};
  out.append(text, 4);
}

void emit_word_value(OutputBuffer& out, uint32_t value) {
  const uint8_t text[6] = {
      '0', hex_digit(value >> 12), hex_digit(value >> 8), hex_digit(value >> 4), hex_digit(value),
      'h'};
  out.append(text, 6);
}

void emit_byte_directive(OutputBuffer& out) {
  emit_text(out, "  byte ");
}

void emit_word_directive(OutputBuffer& out) {
  emit_text(out, "  word ");
}

void emit_label(OutputBuffer& out, std::string_view prefix, uint32_t number) {
  emit_text(out, prefix);
  // Just the low 16 bits are shown, so numbers 10000h apart would give the same label.
  emit_hex4(out, number);
}

void emit_short_label(OutputBuffer& out, std::string_view prefix, uint32_t number) {
  emit_text(out, prefix);
  emit_hex2(out, number);
}

void emit_jump_label(OutputBuffer& out, uint32_t offset) {
  emit_text(out, ".j");
  emit_hex4(out, offset);
}

void emit_ref(OutputBuffer& out, char kind, uint32_t number) {
  emit_text(out, "cad(");
  out.append(static_cast<uint8_t>(kind));
  out.append(uint8_t{'p'});
  emit_hex4(out, number);
  out.append(uint8_t{')'});
}

void emit_ref_into(OutputBuffer& out, char kind, uint32_t number, uint32_t offset) {
  emit_text(out, "cad(");
  out.append(static_cast<uint8_t>(kind));
  out.append(uint8_t{'p'});
  emit_hex4(out, number);
  // The label line in front of the code is written by the same function, so the reference and its
  // target agree in every digit.
  emit_jump_label(out, offset);
  out.append(uint8_t{')'});
}

void emit_note_name(OutputBuffer& out, uint8_t note) {
  if (note == 0) {
    emit_text(out, "OFF ");
    return;
  }
  // Note 26 gives k = 12, which is note 0 of octave 1: "C-1 ". Note 1 gives k = -1 and is caught
  // below, before k could index the name table. The highest value, 255, gives k = 126 and octave
  // 10, which still fits one hex digit.
  const int k = note / 2 - 1;
  if (k < 0) {
    emit_text(out, "??? ");
    return;
  }
  out.append(static_cast<uint8_t>(kNoteNames[2 * (k % 12)]));
  out.append(static_cast<uint8_t>(kNoteNames[2 * (k % 12) + 1]));
  emit_hex1(out, static_cast<uint32_t>(k / 12));
  emit_space(out);
}

void emit_no_note(OutputBuffer& out) {
  emit_text(out, "... ");
}

void emit_delta(OutputBuffer& out, uint32_t current16, uint32_t previous16) {
  // Both values are cut to 16 bits and subtracted as signed numbers, so a fall shows as a fall and
  // does not wrap: 0010h after 0025h gives "-15", and 0000h after 0300h is capped to "-FF".
  int32_t d = static_cast<int32_t>(current16 & 0xFFFF) - static_cast<int32_t>(previous16 & 0xFFFF);
  if (d == 0) {
    emit_text(out, "   ");
    return;
  }
  if (d < 0) {
    out.append(uint8_t{'-'});
    d = -d;
  } else {
    out.append(uint8_t{'+'});
  }
  emit_hex2(out, static_cast<uint32_t>(d > 255 ? 255 : d));
}

void emit_channel_switches(OutputBuffer& out, uint8_t flags) {
  for (int bit = 0; bit < 3; ++bit) out.append(uint8_t((flags >> bit) & 1 ? '|' : '-'));
}

void emit_marker(OutputBuffer& out) {
  out.append(uint8_t{'>'});
}

void emit_cad_block(OutputBuffer& out) {
  emit_line(out, "  ifndef cad  ");
  emit_line(out, "  macro cad 1 ");
  // For a label at 4123h the distance from 4000h is 0123h, so the first byte is 1 * 2 + 1 = 03h
  // and the second is 23h. The added 1 makes the first byte odd, which is how a part reference is
  // told from a code in a pattern list.
  emit_line(out, "  exitmacro low ( high ( @1-4000h)*2+1),low @1");
  emit_line(out, "  endm");
  emit_line(out, "  endif");
  emit_newline(out);
}

void emit_text(OutputBuffer& out, std::string_view text) {
  out.append(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void emit_line(OutputBuffer& out, std::string_view text) {
  emit_text(out, text);
  emit_newline(out);
}

void ItemLineWriter::begin_item() {
  // A full line is ended when the next item arrives, not when it fills up, so a last line that is
  // exactly full is followed by neither an empty line nor a bare directive.
  if (on_line_ == per_line_) {
    emit_newline(out_);
    on_line_ = 0;
  }
  if (on_line_ == 0) {
    emit_byte_directive(out_);
  } else {
    emit_comma(out_);
  }
  ++on_line_;
}

void ItemLineWriter::break_line() {
  if (on_line_ > 0) emit_newline(out_);
  on_line_ = 0;
}

void ItemLineWriter::finish() {
  break_line();
}

}  // namespace convzbl
