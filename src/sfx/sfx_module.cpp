/*
 * Prints the compiled effects as assembler source: a commented title, the module opening, one
 * block per chip that has effects, and the module end. Both chips go through write_effects, which
 * reads part j of a stream as effect j, so the streams must hold their effects as parts 0 up to
 * the count.
 */
#include "sfx/sfx_module.h"

#include <string_view>

#include "output/emitters.h"

namespace convzbl {
namespace {

constexpr int kEffectBytesPerLine = 12;

// The assembler stops reading its source at a zero byte and starts a new line at CR or LF,
// so those title bytes become spaces; the line keeps all 32 title characters.
void write_title_line(const SongHeader& header, OutputBuffer& out) {
  emit_text(out, "; song title: ");
  for (uint8_t byte : header.title) {
    out.append(byte == 0 || byte == 13 || byte == 10 ? uint8_t{' '} : byte);
  }
  emit_newline(out);
}

void write_effects(std::string_view label_prefix, const StreamTables& stream, int32_t effect_count,
                   OutputBuffer& out) {
  for (int32_t j = 0; j < effect_count; ++j) {
    emit_short_label(out, label_prefix, static_cast<uint32_t>(j));
    emit_newline(out);
    // A new writer per effect restarts the count of 12 items, so no line mixes bytes of two
    // effects.
    ItemLineWriter lines(out, kEffectBytesPerLine);
    // Parts share one pool: offset 100 and length 3 print pool bytes 100, 101 and 102.
    const int32_t offset = stream.part_offset[j];
    for (int32_t i = 0; i < stream.part_length[j]; ++i) {
      lines.begin_item();
      emit_byte_value(out, stream.part_pool[offset + i]);
    }
    lines.finish();
  }
}

}  // namespace

void write_effect_module(const SongHeader& header, const StreamTables& scc,
                         int32_t scc_effect_count, const StreamTables& tone,
                         int32_t psg_effect_count, OutputBuffer& out) {
  emit_line(out, "; Zembrel sfx format");
  write_title_line(header, out);
  emit_newline(out);
  emit_line(out, "  module sfx0");
  emit_newline(out);
  emit_newline(out);
  emit_rule(out);
  emit_newline(out);

  if (scc_effect_count != 0) {
    emit_line(out, "; SCC SFX ");
    emit_newline(out);
    write_effects("nc", scc, scc_effect_count, out);
    emit_newline(out);
    emit_rule(out);
    emit_newline(out);
  }
  if (psg_effect_count != 0) {
    emit_line(out, "; AY SFX ");
    emit_newline(out);
    write_effects("ny", tone, psg_effect_count, out);
  }

  // The closing rule and endmodule are written even when neither chip has effects.
  emit_newline(out);
  emit_rule(out);
  emit_newline(out);
  emit_line(out, "  endmodule ");
}

}  // namespace convzbl
