// The cartridge ROM: where the code, the module, the sample table and the samples land, what
// the loader's parameter block says about them, and the refusal of data that does not fit.

#include "export/cartridge_rom.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "check/module_text_parser.h"
#include "demos/demo_effects.h"
#include "demos/first_light_song.h"
#include "support/converted_module.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

// A routine stand-in: its bytes only have to be found where its origin says.
RomRoutineImage routine_at(uint16_t origin, size_t size) {
  RomRoutineImage routine;
  routine.origin = origin;
  // The pattern repeats only after 256 bytes, so a copy that is shifted by a few bytes does not
  // match.
  for (size_t i = 0; i < size; ++i) routine.bytes.push_back(static_cast<uint8_t>(i * 7 + 1));
  // The entries lie 3 bytes apart, so a loader vector filled with the wrong one shows up as a
  // different address.
  routine.init = origin;
  routine.tick = origin + 3;
  routine.stop = origin + 6;
  routine.sfx_init = origin + 9;
  routine.start_effect = origin + 12;
  return routine;
}

// Takes an address as the machine sees it, so the cartridge base is subtracted to index the image.
// The low byte comes first: 2Ch, 01h reads as 300. Both bytes must lie inside the image.
uint16_t word_at(const std::vector<uint8_t>& rom, uint32_t address) {
  return uint16_t(rom[address - kCartridgeBase] | rom[address - kCartridgeBase + 1] << 8);
}

// The whole range must lie inside the image, as the iterators are not checked against its end.
std::vector<uint8_t> bytes_at(const std::vector<uint8_t>& rom, uint32_t address, size_t size) {
  const auto from = rom.begin() + (address - kCartridgeBase);
  return std::vector<uint8_t>(from, from + long(size));
}

// The option takes six characters and the closing zero, as in -p4800, which fits the 8 bytes.
std::string phase_option(uint16_t address) {
  char text[8];
  std::snprintf(text, sizeof text, "-p%04X", address);
  return text;
}

// A parse error fails the test but still returns the image, so later checks may fail along with
// it.
ModuleImage module_of(const std::string& text) {
  ModuleImage image;
  EXPECT_TRUE(parse_module_text(text, image).is_ok());
  return image;
}

// Without a -p option the module is phased at 4000h, which the refusal test below relies on.
ModuleImage first_light_module(const std::vector<std::string>& options) {
  const KitDescription kit = demos::first_light_kit();
  return module_of(converted(demos::first_light_song(), "tune.sng", options, &kit));
}

// Sample files made by the kit builder: frames of 32 bytes plus their rate word, then an end.
SampleFile sample_of_frames(int frames, uint8_t fill) {
  // Each frame adds the same number of bytes, which lets the capacity test work out how many fit.
  std::vector<Bytes> parts(size_t(frames), data_frame(1, fill));
  Bytes bytes;
  for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  const Bytes end = end_frame();
  bytes.insert(bytes.end(), end.begin(), end.end());
  return bytes;
}

class CartridgeRomTest : public ::testing::Test {
 protected:
  // The order of these members matters, as each is initialised from the one before it: code takes
  // the routine and data_start is computed from code.
  const RomRoutineImage routine = routine_at(0x4300, 0x500);
  const RomCode code{rom_loader_image(), routine};
  const uint16_t data_start = cartridge_data_start(code);
};

TEST_F(CartridgeRomTest, SongLandsWhereItsModuleWasPhasedAndTheSamplesBehindIt) {
  // The routine starts at 0x4300 and is 0x500 bytes long, so the data begins right behind it.
  EXPECT_EQ(data_start, 0x4800);
  for (const char* waves_first : {"", "-m"}) {
    SCOPED_TRACE(waves_first);
    // The module has to be converted for the very address at which the ROM will hold it.
    std::vector<std::string> options = {phase_option(data_start)};
    if (*waves_first) options.push_back(waves_first);
    const ModuleImage module = first_light_module(options);
    SampleFiles samples;
    // Two samples with gaps around them, so that empty table entries are checked before, between
    // and after filled ones.
    samples[2] = sample_of_frames(3, 0x11);
    samples[9] = sample_of_frames(1, 0x22);

    std::vector<uint8_t> rom;
    ASSERT_TRUE(build_song_rom(code, module, samples, rom).is_ok());
    ASSERT_EQ(rom.size(), kCartridgeRomSize);
    EXPECT_EQ(rom[0], 'A');  // the cartridge header of the loader
    EXPECT_EQ(rom[1], 'B');
    EXPECT_EQ(bytes_at(rom, 0x4300, routine.bytes.size()), routine.bytes);
    // Mode 0 stands for a song; the effect ROM below has 1.
    EXPECT_EQ(rom[code.loader.param_mode - kCartridgeBase], 0);
    // These are the routine's origin plus 3 and plus 12, the entries that routine_at set.
    EXPECT_EQ(word_at(rom, code.loader.vec_tick), 0x4303);
    EXPECT_EQ(word_at(rom, code.loader.vec_start_effect), 0x430C);

    // Follows the highest address used by a module file, because the sample table must start
    // there.
    uint32_t end = 0;
    for (const ModuleFile& file : module.files) {
      const bool waves = file.name == "tune.wd";
      const uint16_t at = word_at(rom, waves ? code.loader.param_waves : code.loader.param_data);
      // A file with origin 0 has no address of its own to compare. It is looked up where the
      // parameter block says it is, and its bytes must be found there.
      if (file.origin != 0) {
        EXPECT_EQ(at, file.origin) << file.name;
      }
      EXPECT_EQ(bytes_at(rom, at, file.bytes.size()), file.bytes) << file.name;
      end = std::max(end, at + uint32_t(file.bytes.size()));
    }
    // With -m the waveforms come first and the song data right behind them.
    size_t waves_size = 0;
    for (const ModuleFile& file : module.files) {
      if (file.name == "tune.wd") waves_size = file.bytes.size();
    }
    EXPECT_EQ(word_at(rom, code.loader.param_data), data_start + (*waves_first ? waves_size : 0));
    const uint16_t table = word_at(rom, code.loader.param_samples);
    EXPECT_EQ(table, end);
    // The table has one word for each of the 16 sample numbers, with 0 for a number that has no
    // sample.
    for (int number = 0; number < 16; ++number) {
      const uint16_t at = word_at(rom, table + 2 * number);
      if (!samples[size_t(number)]) {
        EXPECT_EQ(at, 0) << number;
        continue;
      }
      EXPECT_EQ(bytes_at(rom, at, samples[size_t(number)]->size()), *samples[size_t(number)]);
    }
    // Sample 2 is the lowest one present and its entry lies at offset 4; the 16 words take 32
    // bytes.
    EXPECT_EQ(word_at(rom, table + 4), table + 32);  // the first sample right behind the table
    EXPECT_EQ(word_at(rom, code.loader.param_copy_size), 0);  // all of it in page 1
  }
}

TEST_F(CartridgeRomTest, DataPast8000hIsCopiedToTheSccPlusRamAndTooMuchIsRefused) {
  const ModuleImage module = first_light_module({phase_option(data_start)});
  uint32_t module_bytes = 0;
  for (const ModuleFile& file : module.files) module_bytes += uint32_t(file.bytes.size());
  const uint32_t room = kCartridgeDataEnd - data_start;
  const uint32_t frame_bytes = uint32_t(data_frame(1, 0).size());
  // Everything apart from the data frames: the module, the 32-byte sample table and the end frame.
  const uint32_t fixed = module_bytes + 32 + uint32_t(end_frame().size());

  // Filled to the last byte below the SCC+ registers, and one frame more.
  const int fitting = int((room - fixed) / frame_bytes);
  SampleFiles samples;
  samples[0] = sample_of_frames(fitting, 0x33);
  std::vector<uint8_t> rom;
  ASSERT_TRUE(build_song_rom(code, module, samples, rom).is_ok());
  const uint32_t end = data_start + fixed + uint32_t(fitting) * frame_bytes;
  // Only the part from kCartridgeRamStart on is copied. With that start at 0x8000, data ending at
  // 0x9000 would give 0x1000 bytes.
  EXPECT_EQ(word_at(rom, code.loader.param_copy_size), end - kCartridgeRamStart);
  const uint16_t sample = word_at(rom, word_at(rom, code.loader.param_samples));
  EXPECT_EQ(bytes_at(rom, sample, samples[0]->size()), *samples[0]);

  // The division rounded down, so fewer than frame_bytes bytes are still free and one more frame
  // must pass the limit.
  samples[0] = sample_of_frames(fitting + 1, 0x33);
  const Status refused = build_song_rom(code, module, samples, rom);
  ASSERT_FALSE(refused.is_ok());
  EXPECT_EQ(refused.message(), "The ROM holds at most " + std::to_string(room) +
                                   " bytes of song data and samples; this song needs " +
                                   std::to_string(fixed + uint32_t(fitting + 1) * frame_bytes));
  // The vector still held the image built above; a refusal must empty it, so that no earlier ROM
  // is taken for the result.
  EXPECT_TRUE(rom.empty());
}

TEST_F(CartridgeRomTest, ModulePhasedElsewhereIsRefused) {
  // No -p option is given, so the module's phase address differs from data_start and its addresses
  // would not match its place in the ROM.
  const ModuleImage module = first_light_module({});
  std::vector<uint8_t> rom;
  const Status refused = build_song_rom(code, module, SampleFiles{}, rom);
  ASSERT_FALSE(refused.is_ok());
  EXPECT_EQ(refused.message(), "The module is phased at 4000h; the ROM holds its data from 4800h");
  EXPECT_TRUE(rom.empty());
}

TEST_F(CartridgeRomTest, EffectBankComesWithItsSequenceAndEffectCounts) {
  // The bank is converted without a phase address, yet it is accepted and its bytes are placed
  // unchanged at data_start.
  const ModuleImage bank = module_of(converted(demos::effects_song(), "fx.sng", {"-x"}));
  // The value 300 does not fit in one byte, so the high byte of the table's words is checked too.
  const std::vector<RomEffect> sequence = {{0, 12}, {1, 300}, {0x80, 7}};
  std::vector<uint8_t> rom;
  ASSERT_TRUE(build_effect_rom(code, bank, sequence, rom).is_ok());
  EXPECT_EQ(rom[code.loader.param_mode - kCartridgeBase], 1);
  EXPECT_EQ(word_at(rom, code.loader.param_data), data_start);
  EXPECT_EQ(bytes_at(rom, data_start, bank.files[0].bytes.size()), bank.files[0].bytes);
  const uint16_t table = word_at(rom, code.loader.param_effects);
  EXPECT_EQ(table, data_start + bank.files[0].bytes.size());
  // The table is a count followed by three bytes per entry, the effect and then a word with its
  // low byte first: 1 + 3 * 3 = 10 bytes, in which 2Ch, 01h is 300.
  EXPECT_EQ(bytes_at(rom, table, 10),
            (std::vector<uint8_t>{3, 0, 12, 0, 1, 0x2C, 0x01, 0x80, 7, 0}));
  EXPECT_EQ(word_at(rom, code.loader.param_effect_counts), 0x0201);  // B = 2 SCC, C = 1 PSG
}

}  // namespace
}  // namespace convzbl
