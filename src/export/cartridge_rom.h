#pragma once
// A 32 KiB cartridge ROM (4000h-BFFFh, no mapper) that plays a module on the machine: the
// loader at 4000h, the replay routine at the address it was assembled for, then the data from
// cartridge_data_start() on, at the addresses the module was phased at. What lies at 8000h
// and above is stored in the ROM's second half and copied by the loader into the SCC+
// cartridge's RAM at the same addresses, because page 2 shows the SCC+ while the song plays;
// the SCC+ registers from B800h on end the room.
//
// A song holds its module files (song data, waveforms) and after them a table of 16 sample
// addresses (0: none) and the sample files. An effect bank holds the bank and the sequence the
// loader plays: every effect once, a second of silence between two.

#include <cstdint>
#include <vector>

#include "check/module_decoder.h"
#include "check/module_image.h"
#include "common/status.h"
#include "export/rom_loader_image.h"
#include "export/rom_routine_image.h"

namespace convzbl {

struct RomCode {
  const RomLoaderImage& loader;
  const RomRoutineImage& routine;
};

// The loader and the replay routine as committed.
RomCode cartridge_code();

// One effect of the sequence: the routine's number for it (bit 7 set: a PSG effect) and the
// frames it plays before the silence.
struct RomEffect {
  uint8_t number = 0;
  uint16_t frames = 0;
};

constexpr uint32_t kCartridgeRomSize = 0x8000;
constexpr uint32_t kCartridgeBase = 0x4000;
constexpr uint32_t kCartridgeRamStart = 0x8000;  // from here on the data is copied to SCC+ RAM
constexpr uint32_t kCartridgeDataEnd = 0xB800;   // the SCC+ registers

// The first address after the code: where a song's data must be phased.
uint16_t cartridge_data_start(const RomCode& code);

// Fails, leaving `rom` empty, when the module is not phased at the data start or the data does
// not fit: "The ROM holds at most N bytes of song data and samples; this song needs M".
Status build_song_rom(const RomCode& code, const ModuleImage& module, const SampleFiles& samples,
                      std::vector<uint8_t>& rom);
Status build_effect_rom(const RomCode& code, const ModuleImage& bank,
                        const std::vector<RomEffect>& sequence, std::vector<uint8_t>& rom);

}  // namespace convzbl
