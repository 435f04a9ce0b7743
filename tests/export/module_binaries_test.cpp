/*
 * Parses short module texts written in the tests and checks the two writers that take the parsed
 * image: module_binaries, which gives raw bytes, and portable_sources, which gives Z80 source
 * text. Both report through a status and fill a vector of named files. The song tests share one
 * module, so the byte list expected from the first writer and the source lines expected from the
 * second describe the same data and have to change together. The remaining tests cover file
 * naming, the top of the address space, line splitting and label clashes.
 */
#include "export/module_binaries.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "check/module_text_parser.h"
#include "check/module_texts.h"
#include "export/portable_source.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

// A parse failure is recorded but does not stop the caller, since a fatal gtest assertion cannot
// be used in a function that returns a value. When a test fails here and again further on, the
// parser's message is the one to read first.
ModuleImage parsed(const std::vector<std::string>& module) {
  ModuleImage image;
  const Status status = parse_module_text(with_cad_block(module), image);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return image;
}

std::string text_of(const NamedBytes& file) {
  return std::string(file.bytes.begin(), file.bytes.end());
}

// A song module laid out as with -m and phased at 3F00h, so its references lie below 4000h.
const std::vector<std::string> kLowSong = {
    "  module song",
    "  output t.wd",
    "  phase 03F00h",
    "sccwaves",
    "w0000 \\  byte 001h,002h",
    "sccwavesend",
    "  dephase",
    "  output t.sd",
    "  phase sccwavesend",
    "position ",
    ".loop",
    "  word 00001h,cp0000",
    "  word 00000h,.loop",
    "cp0000",
    "  byte 016h",
    ".j0001",
    "  byte 0E4h",
    "  byte cad(cp0000.j0001)",
    "  word sccwaves",
    "  dephase",
    "  endmodule ",
};

// The second phase continues at sccwavesend, two waveform bytes after 3F00h. Words are stored low
// byte first, and the closing word refers to sccwaves in the other output, so its 00h,3Fh shows
// that references resolve across files.
TEST(ModuleBinaries, SongModuleGivesTheFilesItsOutputLinesName) {
  std::vector<NamedBytes> binaries;
  ASSERT_TRUE(module_binaries(parsed(kLowSong), "t.sng.i", binaries).is_ok());
  ASSERT_EQ(binaries.size(), 2u);
  EXPECT_EQ(binaries[0].name, "t.wd");
  EXPECT_EQ(binaries[0].bytes, (std::vector<uint8_t>{0x01, 0x02}));
  EXPECT_EQ(binaries[1].name, "t.sd");
  // sccwavesend = 3F02h starts the song data; cp0000 = 3F0Ah, its .j0001 = 3F0Bh.
  // cad(3F0Bh): 3F0Bh - 4000h = -F5h, high byte FFh, FFh * 2 + 1 = 1FFh: FFh, then 0Bh.
  EXPECT_EQ(binaries[1].bytes, (std::vector<uint8_t>{0x01, 0x00, 0x0A, 0x3F, 0x00, 0x00, 0x02, 0x3F,
                                                     0x16, 0xE4, 0xFF, 0x0B, 0x00, 0x3F}));
}

// A name from an output line is used as it stands. Otherwise a final .i gives way to .bin, but a
// name that is nothing except .i is kept whole, giving .i.bin.
TEST(ModuleBinaries, FileNames) {
  const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> cases = {
      {{"", "tune.zbl.i"}, "tune.zbl.bin"},
      {{"", "dir/tune.i"}, "dir/tune.bin"},
      {{"", "tune"}, "tune.bin"},
      {{"", ".i"}, ".i.bin"},
      {{"songs/tune.wd", "other.i"}, "songs/tune.wd"},
  };
  for (const auto& [given, expected] : cases) {
    ModuleFile file;
    file.name = given.first;
    EXPECT_EQ(binary_file_name(file, given.second), expected);
  }

  // The same naming rule seen through the writer: this module has no output line, so bank.sng.i
  // yields bank.sng.bin.
  std::vector<NamedBytes> binaries;
  const ModuleImage effects = parsed({"  module sfx0", "nc00", "  byte 0FFh,0FFh"});
  ASSERT_TRUE(module_binaries(effects, "bank.sng.i", binaries).is_ok());
  ASSERT_EQ(binaries.size(), 1u);
  EXPECT_EQ(binaries[0].name, "bank.sng.bin");
  EXPECT_EQ(binaries[0].bytes, (std::vector<uint8_t>{0xFF, 0xFF}));
}

// Data may end at FFFFh but not pass it; neither writer then gives anything.
TEST(ModuleBinaries, DataPastFFFFhIsRefused) {
  // The vector is reused on purpose: the successful call fills it, so the emptiness check after
  // the refused call also shows that old results are dropped.
  std::vector<NamedBytes> files;
  // Two bytes from FFFEh occupy FFFEh and FFFFh, the last address allowed.
  const ModuleImage fits = parsed({"  output t.sd", "  phase 0FFFEh", "top", "  byte 1,2"});
  EXPECT_TRUE(module_binaries(fits, "t.i", files).is_ok());

  // One byte at FFF0h puts cp0001 at FFF1h, and its 16 bytes run to 10000h, one too far. The
  // message names cp0001, the last label before the overflow, and not songdataend, which lies
  // beyond it. The data follows the second output line, hence t.sd.
  const ModuleImage past =
      parsed({"  output t.wd", "  output t.sd", "  phase 0FFF0h", "cp0000", "  byte 1", "cp0001",
              "  byte 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", "songdataend"});
  const std::string message = "The data of t.sd passes address FFFFh after label cp0001";
  Status status = module_binaries(past, "t.i", files);
  EXPECT_EQ(status.message(), message);
  EXPECT_TRUE(files.empty());
  status = portable_sources(past, "t.i", files);
  EXPECT_EQ(status.message(), message);
  EXPECT_TRUE(files.empty());
}

// A local label is joined to its parent with an underscore, and neighbouring word lines merge into
// one dw. The second source uses sccwaves without defining it, so it needs an equ to assemble on
// its own. The cad item becomes an expression: for 3F0Bh the high byte of the difference is FFh,
// doubled plus one is 1FFh, masked to FFh, followed by 0Bh.
TEST(PortableSource, SpellsOutLabelsItemsAndReferences) {
  std::vector<NamedBytes> sources;
  ASSERT_TRUE(portable_sources(parsed(kLowSong), "t.sng.i", sources).is_ok());
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].name, "t.wd.asm");
  EXPECT_EQ(text_of(sources[0]), module_text({
                                     "; t.wd.asm: plain Z80 source of the bytes of t.wd",
                                     "",
                                     "  org 03F00h",
                                     "",
                                     "sccwaves:",
                                     "w0000:",
                                     "  db 001h,002h",
                                     "sccwavesend:",
                                 }));
  EXPECT_EQ(sources[1].name, "t.sd.asm");
  EXPECT_EQ(text_of(sources[1]),
            module_text({
                "; t.sd.asm: plain Z80 source of the bytes of t.sd",
                "",
                "sccwaves equ 03F00h",
                "",
                "  org 03F02h",
                "",
                "position:",
                "position_loop:",
                "  dw 00001h,cp0000,00000h,position_loop",
                "cp0000:",
                "  db 016h",
                "cp0000_j0001:",
                "  db 0E4h",
                "  db ((((cp0000_j0001)-4000h) SHR 8)*2+1) AND 0FFh, (cp0000_j0001) AND 0FFh",
                "  dw sccwaves",
            }));
}

// Effects: no org at address 0; 16 items a line; the source is named after the binary.
TEST(PortableSource, EffectModule) {
  std::vector<std::string> module = {"  module sfx0", "nc00"};
  // Seventeen items, the first in hex and the others in decimal, so the test covers both the
  // uniform hex output and the wrap after the sixteenth.
  std::string items = "  byte 000h";
  for (int i = 1; i < 17; ++i) items += "," + std::to_string(i);
  module.push_back(items);
  std::vector<NamedBytes> sources;
  ASSERT_TRUE(portable_sources(parsed(module), "bank.sng.i", sources).is_ok());
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].name, "bank.sng.bin.asm");
  EXPECT_EQ(
      text_of(sources[0]),
      module_text({"; bank.sng.bin.asm: plain Z80 source of the bytes of bank.sng.bin", "", "nc00:",
                   "  db 000h,001h,002h,003h,004h,005h,006h,007h,008h,009h,00Ah,00Bh,00Ch,00Dh,"
                   "00Eh,00Fh",
                   "  db 010h"}));
}

// Turning the dot into an underscore can make two labels equal. The second case differs only in
// letter case and is refused too; its message puts A_J1 first although the module defines it last.
TEST(PortableSource, LabelsThatWouldShareANameAreRefused) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"a", ".j1", "a_j1"},
       "Labels a.j1 and a_j1 would both be named a_j1 in the portable source"},
      {{"a", ".j1", "A_J1"},
       "Labels A_J1 and a.j1 would both be named a_j1 in the portable source"},
  };
  for (const auto& [module, message] : cases) {
    std::vector<NamedBytes> sources;
    EXPECT_EQ(portable_sources(parsed(module), "t.i", sources).message(), message);
  }
  EXPECT_EQ(portable_label("cp0000.j0003"), "cp0000_j0003");
  EXPECT_EQ(portable_label("ay_noise_parts"), "ay_noise_parts");
}

}  // namespace
}  // namespace convzbl
