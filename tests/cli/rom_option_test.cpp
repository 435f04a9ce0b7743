// zblcheck --rom, end to end: the module it checks is the one the ROM holds, phased where the
// ROM reads it whatever -p the line gives, and a module the ROM cannot hold stops the run
// before any file is written.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "cli/rom_file.h"
#include "demos/first_light_song.h"
#include "export/cartridge_rom.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;
using namespace convzbl::demos;

uint16_t word_at(const std::vector<uint8_t>& rom, uint32_t address) {
  return uint16_t(rom[address - kCartridgeBase] | rom[address - kCartridgeBase + 1] << 8);
}

class RomOptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(dir.file("tune.sng"), build_song(first_light_song()));
    write_file(dir.file("kit.smp"), build_kit(first_light_kit()));
  }
  TempDir dir;
};

TEST_F(RomOptionTest, WritesTheCheckedModulePhasedAtTheDataStart) {
  const ProgramRun run =
      run_program(dir, ZBLCHECK_BINARY, {"tune.sng", "kit.smp", "-p8000", "--rom", "tune.rom"});
  ASSERT_EQ(run.status, 0) << run.output;
  char line[96];
  std::snprintf(line, sizeof line,
                "Wrote tune.rom (32768 bytes): a cartridge ROM, data from %04Xh\n",
                rom_phase_address());
  EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Every tick of every channel matches"), std::string::npos);

  const std::vector<uint8_t> rom = read_file(dir.file("tune.rom"));
  ASSERT_EQ(rom.size(), kCartridgeRomSize);
  const RomLoaderImage& loader = cartridge_code().loader;
  EXPECT_EQ(word_at(rom, loader.param_data), rom_phase_address());  // -p8000 gave way
  EXPECT_EQ(word_at(rom, loader.vec_tick), cartridge_code().routine.tick);
  // The kit's samples that the song plays are in the table.
  const uint16_t table = word_at(rom, loader.param_samples);
  int samples = 0;
  for (int number = 0; number < 16; ++number) samples += word_at(rom, table + 2 * number) != 0;
  EXPECT_GT(samples, 0);
}

TEST_F(RomOptionTest, ModulePhasedElsewhereIsRefusedAndNothingIsWritten) {
  ASSERT_EQ(run_program(dir, CONVZBL_BINARY, {"tune.sng", "kit.smp"}).status, 0);
  const ProgramRun run = run_program(dir, ZBLCHECK_BINARY,
                                     {"tune.sng", "kit.smp", "--module", "tune.sng.i", "--rom",
                                      "tune.rom", "--vgm", "tune.vgm", "--binary"});
  EXPECT_EQ(run.status, 1);
  char line[96];
  std::snprintf(line, sizeof line,
                "The module is phased at 4000h; the ROM holds its data from %04Xh\n",
                rom_phase_address());
  EXPECT_TRUE(run.output.ends_with(line)) << run.output;
  for (const char* name : {"tune.rom", "tune.vgm", "tune.wd", "tune.sd"}) {
    EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
  }
}

}  // namespace
}  // namespace convzbl
