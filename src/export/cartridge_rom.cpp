/*
 * Builds a fixed-size cartridge image from the loader and routine code plus either a song module
 * with its samples or an effect bank with a sequence of effects. Both builders lay their data out
 * in a DataArea that starts right behind the code, note the addresses in a Parameters and pass
 * both to assemble_rom, which checks the size, copies the blocks and patches the loader's fields.
 * Addresses are cartridge addresses until a byte is written, when kCartridgeBase is subtracted.
 * The caller's rom is filled only on success.
 */
#include "export/cartridge_rom.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace convzbl {

namespace {

constexpr uint8_t kErasedByte = 0xFF;  // what an unprogrammed ROM reads

// Prints exactly four digits, from the highest nibble down: 0x8A3F gives 8A3Fh.
std::string hex_address(uint32_t address) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = 12; shift >= 0; shift -= 4) text += digits[(address >> shift) & 15];
  return text + "h";
}

// The data area as it is filled: blocks at their addresses, in address order.
class DataArea {
 public:
  explicit DataArea(uint32_t start) : start_(start), next_(start) {}

  // A block that must sit where the assembler put it.
  Status place_at(uint32_t address, const std::vector<uint8_t>& bytes) {
    // The match must be exact: a higher address would leave a gap and a lower one would overlap
    // the previous block, and both are refused.
    if (address != next_) {
      return Status::fail("The module is phased at " + hex_address(address) +
                          "; the ROM holds its data from " + hex_address(next_));
    }
    return place(bytes, address);
  }
  // A block anywhere: behind the last one.
  uint32_t append(const std::vector<uint8_t>& bytes) {
    const uint32_t address = next_;
    (void)place(bytes, address);
    return address;
  }
  uint32_t next() const { return next_; }
  uint32_t start() const { return start_; }
  const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& blocks() const { return blocks_; }

 private:
  Status place(const std::vector<uint8_t>& bytes, uint32_t address) {
    blocks_.push_back({address, bytes});
    // No limit is tested here; assemble_rom compares next() with the end of the data area once
    // everything is placed.
    next_ = address + static_cast<uint32_t>(bytes.size());
    return Status::ok();
  }
  uint32_t start_, next_;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> blocks_;
};

void put_word(std::vector<uint8_t>& rom, uint32_t address, uint32_t value) {
  rom[address - kCartridgeBase] = static_cast<uint8_t>(value);
  rom[address - kCartridgeBase + 1] = static_cast<uint8_t>(value >> 8);
}

struct Parameters {
  uint8_t mode = 0;
  uint32_t data = 0, waves = 0, samples = 0, effects = 0;
  uint8_t scc_effects = 0, psg_effects = 0;
};

Status assemble_rom(const RomCode& code, const DataArea& area, const Parameters& parameters,
                    std::vector<uint8_t>& rom) {
  rom.clear();
  // next() is one past the last byte, so data ending exactly at kCartridgeDataEnd still fits. The
  // test comes before any copying because copy_in and put_word do not check bounds.
  if (area.next() > kCartridgeDataEnd) {
    return Status::fail("The ROM holds at most " +
                        std::to_string(kCartridgeDataEnd - area.start()) +
                        " bytes of song data and samples; this song needs " +
                        std::to_string(area.next() - area.start()));
  }
  std::vector<uint8_t> image(kCartridgeRomSize, kErasedByte);
  const auto copy_in = [&](uint32_t address, const std::vector<uint8_t>& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + (address - kCartridgeBase));
  };
  copy_in(code.loader.origin, code.loader.bytes);
  copy_in(code.routine.origin, code.routine.bytes);
  for (const auto& [address, bytes] : area.blocks()) copy_in(address, bytes);

  const RomLoaderImage& loader = code.loader;
  // The fields are patched after the code and data are copied in, since a later copy could
  // overwrite them.
  image[loader.param_mode - kCartridgeBase] = parameters.mode;
  put_word(image, loader.param_data, parameters.data);
  put_word(image, loader.param_waves, parameters.waves);
  put_word(image, loader.param_samples, parameters.samples);
  // The number of data bytes from kCartridgeRamStart on: data ending 100 bytes past it gives 100.
  // Data ending before it gives 0, where the unsigned subtraction would wrap to a huge value.
  put_word(image, loader.param_copy_size,
           area.next() > kCartridgeRamStart ? area.next() - kCartridgeRamStart : 0);
  put_word(image, loader.param_effects, parameters.effects);
  put_word(image, loader.vec_init, code.routine.init);
  put_word(image, loader.vec_tick, code.routine.tick);
  put_word(image, loader.vec_stop, code.routine.stop);
  put_word(image, loader.vec_sfx_init, code.routine.sfx_init);
  put_word(image, loader.vec_start_effect, code.routine.start_effect);
  // put_word stores the low byte first, so 2 SCC and 3 PSG effects make 0x0203 and lie in the
  // image as 03 02.
  put_word(image, loader.param_effect_counts,
           uint32_t(parameters.scc_effects) << 8 | parameters.psg_effects);
  rom = std::move(image);
  return Status::ok();
}

// The length test keeps size() - 3 from wrapping on shorter names, and a name that is only the
// extension does not count.
bool is_waveform_file(const ModuleFile& file) {
  return file.name.size() > 3 && file.name.compare(file.name.size() - 3, 3, ".wd") == 0;
}

}  // namespace

RomCode cartridge_code() {
  return {rom_loader_image(), rom_routine_image()};
}

// The first address behind both code images, whichever ends later. The lowest phased file of a
// song module must have exactly this origin, or place_at fails.
uint16_t cartridge_data_start(const RomCode& code) {
  const uint32_t loader_end = code.loader.origin + uint32_t(code.loader.bytes.size());
  const uint32_t routine_end = code.routine.origin + uint32_t(code.routine.bytes.size());
  return static_cast<uint16_t>(std::max(loader_end, routine_end));
}

Status build_song_rom(const RomCode& code, const ModuleImage& module, const SampleFiles& samples,
                      std::vector<uint8_t>& rom) {
  rom.clear();
  DataArea area(cartridge_data_start(code));
  Parameters parameters;
  // Files the module phases (the song data; with -m the waveforms ahead of it) first, in
  // address order; a file it does not phase (the waveforms without -m) can go anywhere.
  std::vector<const ModuleFile*> files;
  for (const ModuleFile& file : module.files) files.push_back(&file);
  // Unphased files keep the module's order (their pointers ascend with it).
  std::sort(files.begin(), files.end(), [](const ModuleFile* a, const ModuleFile* b) {
    const auto key = [](const ModuleFile* f) {
      // Origin 0 means not phased and sorts as the highest key, so origins 0, 0x9000, 0x8800 are
      // placed as 0x8800, 0x9000, 0.
      return std::pair(f->origin == 0 ? UINT32_MAX : f->origin, reinterpret_cast<uintptr_t>(f));
    };
    return key(a) < key(b);
  });
  for (const ModuleFile* file : files) {
    uint32_t address = 0;
    if (file->origin != 0) {
      if (Status status = area.place_at(file->origin, file->bytes); !status.is_ok()) {
        return status;
      }
      address = file->origin;
    } else {
      address = area.append(file->bytes);
    }
    (is_waveform_file(*file) ? parameters.waves : parameters.data) = address;
  }
  // Two bytes per sample, low byte first, left at 0 where there is no sample. Appending the zeros
  // reserves the table's place ahead of the samples, whose addresses are not known yet.
  std::vector<uint8_t> table(2 * samples.size(), 0);
  parameters.samples = area.append(table);
  for (size_t number = 0; number < samples.size(); ++number) {
    if (!samples[number]) continue;
    const uint32_t address = area.append(*samples[number]);
    table[2 * number] = static_cast<uint8_t>(address);
    table[2 * number + 1] = static_cast<uint8_t>(address >> 8);
  }
  Status status = assemble_rom(code, area, parameters, rom);
  if (status.is_ok()) {
    // The area holds its own copy of the table, still all zeros, so the filled one has to be
    // written over it in the finished image.
    std::copy(table.begin(), table.end(), rom.begin() + (parameters.samples - kCartridgeBase));
  }
  return status;
}

Status build_effect_rom(const RomCode& code, const ModuleImage& bank,
                        const std::vector<RomEffect>& sequence, std::vector<uint8_t>& rom) {
  rom.clear();
  DataArea area(cartridge_data_start(code));
  Parameters parameters;
  parameters.mode = 1;
  // The bank's references count from its own start, so it can sit anywhere.
  for (const ModuleFile& file : bank.files) parameters.data = area.append(file.bytes);
  // A count byte, then three bytes per effect: number, frames low, frames high. Effect 0x81 for
  // 300 frames adds 81 2C 01.
  std::vector<uint8_t> table = {static_cast<uint8_t>(sequence.size())};
  for (const RomEffect& effect : sequence) {
    // Bit 7 of the number tells a PSG effect from an SCC one.
    ++((effect.number & 0x80) ? parameters.psg_effects : parameters.scc_effects);
    table.insert(table.end(), {effect.number, static_cast<uint8_t>(effect.frames),
                               static_cast<uint8_t>(effect.frames >> 8)});
  }
  parameters.effects = area.append(table);
  return assemble_rom(code, area, parameters, rom);
}

}  // namespace convzbl
