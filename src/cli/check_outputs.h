#pragma once
// The files zblcheck writes from the module it checked, for toolchains that do not read the
// module's dialect: --binary writes the binary files the module's output lines name (or,
// for a module that names none, the module's name with .bin for .i); --portable writes the
// plain Z80 source NAME.asm of each. All of them are made before the first is written, so a
// module that cannot give them (data past FFFFh) writes nothing.

#include <string>
#include <vector>

#include "check/module_image.h"
#include "cli/check_command_line.h"
#include "common/status.h"

namespace convzbl {

// `module_file` is the name of the module text: the --module file, or the one convzbl would
// write (the song file name with ".i"). `written` receives one line per file written.
Status write_check_outputs(const CheckCommandLine& line, const ModuleImage& image,
                           const std::string& module_file, std::vector<std::string>& written);

}  // namespace convzbl
