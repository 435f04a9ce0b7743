#pragma once
// The module's files as plain Z80 source that common assemblers read unchanged, for toolchains
// that do not speak the module's dialect (its cad function macro, local labels, phase):
// for each file NAME the module writes (as module_binaries names it), a text NAME.asm that
// assembles to exactly NAME's bytes:
//   - `org` at the file's first address when that is not 0 (where the module has a phase);
//   - every label of the file as a global label of its own with a colon, a local one under
//     its part's name with "_" for the dot (cp0000.j0003 becomes cp0000_j0003), and any
//     label the file uses from elsewhere, or that lies outside its bytes, as an `equ`;
//   - `db` and `dw` items as the module had them, 16 values a line, in hex written 0A5h;
//   - each cad(LABEL) spelled out on a line of its own as
//     db ((((LABEL)-4000h) SHR 8)*2+1) AND 0FFh, (LABEL) AND 0FFh
//     which keeps bits 8-14 of the difference whether the assembler computes it in 16 or
//     32 bits, signed or not, so addresses below 4000h give the module's bytes too.
// Lines end in CR LF, as the module's do.

#include <string>
#include <vector>

#include "check/module_image.h"
#include "common/status.h"
#include "export/module_binaries.h"

namespace convzbl {

// The label's name in the portable source.
std::string portable_label(const std::string& full_name);

// One source per file of the image, named NAME.asm. Fails, writing nothing, when a file runs
// past FFFFh, or when two labels of the module would get the same portable name (compared
// without regard to case, as some assemblers compare them).
Status portable_sources(const ModuleImage& image, const std::string& module_file,
                        std::vector<NamedBytes>& sources);

}  // namespace convzbl
