#pragma once
// Assembles a module text the way the module's own assembler dialect does, without running
// one: the song module and the sound-effect module exactly as convzbl writes them, with or
// without the trace report ahead of them (its lines are all comments), and hand edits that
// keep to the same statements.
//
// What it reads, line by line (CR LF or LF ends a line; ";" starts a comment):
//   - a label at the start of a line, global or local (".j0003", ".loop": stored under the
//     last global label as "cp0000.j0003", "position.loop"), optionally followed by "\" and
//     a statement on the same line ("w0000 \  byte ...");
//   - `byte`/`word` lists of hex numbers (0A5h), decimal numbers, label names and, in byte
//     lists, `cad(LABEL)`, which gives two values: low(high(LABEL - 4000h) * 2 + 1), then
//     low(LABEL). Below 4000h the difference is negative; only its bits 8-14 reach the first
//     value, and those are the same in two's complement of any width, so the first value is
//     ((((LABEL - 4000h) AND 0FFFFh) SHR 8) * 2 + 1) AND 0FFh for every address;
//   - the `ifndef`/`macro cad 1`/`exitmacro`/`endm`/`endif` block that defines cad (no other
//     macro), `module NAME`/`endmodule`, `output NAME` (a new file from here on),
//     `phase ADDRESS`, `phase LABEL` (a label defined above) and `dephase`.
// Labels may be used before they are defined (two passes). Bytes written before any `output`
// line go to a file named "", and a module with no `output` line at all (the sound-effect
// module) gets that file even when it holds no bytes.
//
// Anything else fails with one line, "Module line N: <problem>: "<the line>"": an unknown
// statement or malformed item, an undefined or doubly defined label, a byte above 0FFh, a
// number above 0FFFFh in a word or a phase, an output file named twice, a phase change in
// the middle of a file's bytes, an unclosed block.
//
// Addresses are not capped at FFFFh: a module whose data runs past it (which its assembler
// refuses) still parses, so a caller can tell which file and section cross it from
// ModuleFile::end(); word references to labels up there keep the low 16 bits.

#include <string_view>

#include "check/module_image.h"
#include "common/status.h"

namespace convzbl {

// Fills `image` (emptied first) from the module text.
Status parse_module_text(std::string_view text, ModuleImage& image);

// The two values cad(LABEL) gives for a label at `address`.
uint8_t cad_first_byte(uint32_t address);
inline uint8_t cad_second_byte(uint32_t address) {
  return static_cast<uint8_t>(address);
}

}  // namespace convzbl
