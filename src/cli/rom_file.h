#pragma once
// zblcheck's --rom FILE: a cartridge ROM that plays the checked module on the machine. The
// module is converted phased at the ROM's data start, so it is the module the check proves.

#include <cstdint>
#include <string>
#include <vector>

#include "check/module_decoder.h"
#include "cli/check_command_line.h"
#include "cli/check_run.h"
#include "common/status.h"

namespace convzbl {

// The phase address a conversion for the ROM takes.
uint32_t rom_phase_address();

// Builds the ROM the command line asks for and writes it in one piece, adding one report line;
// a module that does not fit fails with one line and writes nothing.
Status write_rom_file(const CheckCommandLine& line, const CheckOutcome& outcome,
                      const SampleFiles& samples, std::vector<std::string>& report);

}  // namespace convzbl
