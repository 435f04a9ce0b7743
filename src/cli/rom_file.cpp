/*
 * Builds a cartridge ROM from the program code and the checked module, then writes it and reports
 * it. The data start is computed from that same code, and the module must already have been
 * converted for this address before the ROM is built.
 */
#include "cli/rom_file.h"

#include <cstdio>

#include "export/cartridge_rom.h"
#include "files/file_writer.h"

namespace convzbl {

namespace {

// The effects in the order the listening files play them: SCC effects, then PSG effects.
std::vector<RomEffect> effect_sequence(const EffectStreams& effects) {
  std::vector<RomEffect> sequence;
  for (size_t i = 0; i < effects.scc.size(); ++i) {
    sequence.push_back({uint8_t(i), uint16_t(effects.scc[i].ticks.size())});
  }
  for (size_t i = 0; i < effects.psg.size(); ++i) {
    // Bit 7 tells the chips apart: PSG effect 2 becomes 82h, while SCC effect 2 stays 02h. The
    // second value is the effect's length in ticks.
    sequence.push_back({uint8_t(0x80 | i), uint16_t(effects.psg[i].ticks.size())});
  }
  return sequence;
}

}  // namespace

uint32_t rom_phase_address() {
  return cartridge_data_start(cartridge_code());
}

Status write_rom_file(const CheckCommandLine& line, const CheckOutcome& outcome,
                      const SampleFiles& samples, std::vector<std::string>& report) {
  const std::string* rom_file = line.value("--rom");
  if (rom_file == nullptr) return Status::ok();
  std::vector<uint8_t> rom;
  const bool effect_bank = outcome.image.module_name == "sfx0";
  // Only a song takes the samples; an effect bank takes the play sequence instead.
  Status status = effect_bank ? build_effect_rom(cartridge_code(), outcome.image,
                                                 effect_sequence(outcome.effects), rom)
                              : build_song_rom(cartridge_code(), outcome.image, samples, rom);
  // Written only after a successful build, so a failed one leaves the file untouched and its
  // status is returned.
  if (status.is_ok()) status = write_file({*rom_file, rom});
  if (!status.is_ok()) return status;
  char text[160];
  std::snprintf(text, sizeof text, "Wrote %s (%zu bytes): a cartridge ROM, data from %04Xh",
                rom_file->c_str(), rom.size(), rom_phase_address());
  report.push_back(text);
  return Status::ok();
}

}  // namespace convzbl
