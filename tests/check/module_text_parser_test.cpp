/*
 * Module texts go through parse_module_text, and the resulting image is compared with values
 * worked out by hand or tallied again from the same text. The early tests use small literal texts,
 * mostly behind the cad macro block, and check addresses, bytes, conditionals and exact error
 * messages. The later ones convert the demo song under several option sets and parse what comes
 * out. There a second, much simpler reader walks the text and must place each label where the
 * image has it. The two file-local helpers report failures without stopping, so a broken parse
 * shows up together with the mismatches it causes.
 */
#include "check/module_text_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "check/module_texts.h"
#include "demos/first_light_song.h"
#include "support/converted_module.h"

namespace convzbl {
namespace {

using namespace convzbl::testing;

using namespace convzbl::demos;

ModuleImage parsed(const std::string& text) {
  ModuleImage image;
  const Status status = parse_module_text(text, image);
  EXPECT_TRUE(status.is_ok()) << status.message();
  return image;
}

// A missing label is reported by name and read as address 0. The early return value avoids a null
// dereference, and the recorded failure keeps a label expected at 0 from passing by accident.
uint32_t address_of(const ModuleImage& image, const std::string& label) {
  const ModuleLabel* found = image.find_label(label);
  EXPECT_NE(found, nullptr) << label;
  return found ? found->address : 0;
}

// A song module in miniature, laid out as with -m: waveforms phased at 8000h, the song data
// phased at their end; a forward word reference, a local label under a part, a jump into it.
TEST(ModuleTextParser, AssemblesFilesAndLabelsOfASongModule) {
  const ModuleImage image = parsed(with_cad_block({
      "  module song",
      "; a comment line",
      "  output tune.wd",
      "  phase 08000h",
      "sccwaves",
      "w0000 \\  byte 001h,002h,0FFh",
      "sccwavesend",
      "  dephase",
      "  output tune.sd",
      "  phase sccwavesend",
      "position ",
      ".loop",
      "  word 00040h,cp0000",
      "  word 00000h,.loop",
      "cp0000",
      "  byte 016h",
      ".j0001",
      "  byte 0E4h,cad(cp0000.j0001)",
      "  byte 000h",
      "  dephase",
      "  endmodule ",
  }));
  EXPECT_EQ(image.module_name, "song");
  ASSERT_EQ(image.files.size(), 2u);
  EXPECT_EQ(image.files[0].name, "tune.wd");
  EXPECT_EQ(image.files[0].origin, 0x8000u);
  EXPECT_EQ(image.files[0].bytes, (std::vector<uint8_t>{0x01, 0x02, 0xFF}));
  EXPECT_EQ(image.files[1].name, "tune.sd");
  // The second phase names a label instead of a number: sccwavesend is 8000h plus the three
  // waveform bytes, so the song data starts at 8003h.
  EXPECT_EQ(image.files[1].origin, 0x8003u);
  // position 8003h, .loop 8003h, cp0000 at 8003h + 8 = 800Bh, its .j0001 at 800Ch:
  // cad gives high(800Ch - 4000h) * 2 + 1 = 40h * 2 + 1 = 81h, then 0Ch.
  EXPECT_EQ(image.files[1].bytes, (std::vector<uint8_t>{0x40, 0x00, 0x0B, 0x80, 0x00, 0x00, 0x03,
                                                        0x80, 0x16, 0xE4, 0x81, 0x0C, 0x00}));
  EXPECT_EQ(address_of(image, "sccwaves"), 0x8000u);
  EXPECT_EQ(address_of(image, "w0000"), 0x8000u);
  EXPECT_EQ(address_of(image, "sccwavesend"), 0x8003u);
  EXPECT_EQ(address_of(image, "position.loop"), 0x8003u);
  EXPECT_EQ(address_of(image, "cp0000.j0001"), 0x800Cu);
  EXPECT_EQ(image.find_label("cp0000.j0001")->file, 1);
  EXPECT_EQ(image.find_label("w0000")->file, 0);
  // Local labels are stored only under their full name, with the part in front. The bare spelling
  // must find nothing, or the .j0001 of two parts would collide.
  EXPECT_EQ(image.find_label(".j0001"), nullptr);
  EXPECT_EQ(image.find_label("cp0000")->line, 6 + 15);

  // How the text spelled them: word items, and references to labels.
  EXPECT_EQ(image.files[1].word_items, (std::vector<uint32_t>{0, 2, 4, 6}));
  // Offsets count from the start of the file, not from its origin: two word lines fill 0 to 7,
  // 016h is byte 8, 0E4h byte 9, so the cad pair begins at 10. A label written as .loop is
  // recorded with its scope, as position.loop.
  ASSERT_EQ(image.files[1].references.size(), 3u);
  const std::vector<std::tuple<uint32_t, ModuleReference::Kind, std::string>> references = {
      {2, ModuleReference::Kind::word, "cp0000"},
      {6, ModuleReference::Kind::word, "position.loop"},
      {10, ModuleReference::Kind::cad, "cp0000.j0001"}};
  for (std::size_t i = 0; i < references.size(); ++i) {
    const ModuleReference& reference = image.files[1].references[i];
    EXPECT_EQ(std::make_tuple(reference.offset, reference.kind, reference.label), references[i]);
  }
  EXPECT_TRUE(image.files[0].references.empty());
}

// Without a phase the first file starts at address 0; bytes run on across output lines.
TEST(ModuleTextParser, UnphasedFilesCountOnFromZero) {
  const ModuleImage image = parsed(with_cad_block({
      "  output a.wd",
      "w0000 \\  byte 011h,022h",
      "  output a.sd",
      "here",
      "  word here",
  }));
  ASSERT_EQ(image.files.size(), 2u);
  EXPECT_EQ(image.files[0].origin, 0u);
  // The address runs across the output line: two bytes in a.wd put "here" at 2, and the word that
  // refers to it is stored low byte first as 02h,00h.
  EXPECT_EQ(image.files[1].origin, 2u);
  EXPECT_EQ(image.files[1].bytes, (std::vector<uint8_t>{0x02, 0x00}));
}

// cad(label) for a label at each address: low(high(address - 4000h) * 2 + 1), low(address).
// Below 4000h the difference is negative and its two's complement high byte counts.
TEST(ModuleTextParser, CadReferenceBelowAndAbove4000h) {
  const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> cases = {
      {0x0000, {0x81, 0x00}},  // -4000h = C000h: C0h * 2 + 1 = 181h
      {0x0123, {0x83, 0x23}},  // -3EDDh = C123h: C1h * 2 + 1 = 183h
      {0x3FFF, {0xFF, 0xFF}},  // -1 = FFFFh: FFh * 2 + 1 = 1FFh
      {0x4000, {0x01, 0x00}}, {0x40FF, {0x01, 0xFF}},
      {0x4100, {0x03, 0x00}}, {0x8000, {0x81, 0x00}},  // 40h * 2 + 1
      {0xC0AB, {0x01, 0xAB}},                          // 80h * 2 + 1 = 101h
      {0xFFFF, {0x7F, 0xFF}},                          // BFh * 2 + 1 = 17Fh
  };
  for (const auto& [address, expected] : cases) {
    char phase[32];
    // The extra 0 in front keeps an address such as C0ABh readable as a number; without it the
    // operand would start with a letter, like a label.
    std::snprintf(phase, sizeof phase, "  phase 0%04Xh", address);
    const ModuleImage image = parsed(with_cad_block({phase, "target", "  byte cad(target)"}));
    ASSERT_EQ(image.files.size(), 1u);
    EXPECT_EQ(image.files[0].bytes, expected) << std::hex << address;
    // The helper that computes the first byte on its own has to agree with what the parser emitted
    // from the macro form.
    EXPECT_EQ(cad_first_byte(address), expected[0]);
  }
}

// A second cad block is skipped (cad is defined by then); nested blocks and else.
TEST(ModuleTextParser, ConditionalBlocks) {
  // The lines start with a copy of the cad block and with_cad_block adds another in front, so the
  // text defines cad once and then meets the same ifndef again.
  std::vector<std::string> lines = kCadBlock;
  lines.insert(lines.end(), {"  ifdef cad", "  byte 1", "  else", "  byte 2", "  endif",
                             "  ifndef cad", "  ifdef cad", "  byte 3", "  else", "  byte 5",
                             "  endif", "  else", "  byte 4", "  endif"});
  const ModuleImage image = parsed(with_cad_block(lines));
  ASSERT_EQ(image.files.size(), 1u);
  // The second group sits in an ifndef that is false. Its inner ifdef and else both lie in skipped
  // text, so neither 3 nor 5 may appear, and only the outer else brings output back with 4.
  EXPECT_EQ(image.files[0].bytes, (std::vector<uint8_t>{1, 4}));
}

// A module with no output line still collects its bytes, in a single file whose name is empty.
// This text has no cad block either, since nothing in it uses cad.
TEST(ModuleTextParser, SoundEffectModuleGoesToOneUnnamedFile) {
  const ModuleImage image = parsed(module_text({
      "; Zembrel sfx format",
      "  module sfx0",
      "nc00",
      "  byte 0ABh,001h",
      "ny00",
      "  byte 010h",
      "  endmodule ",
  }));
  EXPECT_EQ(image.module_name, "sfx0");
  ASSERT_EQ(image.files.size(), 1u);
  EXPECT_EQ(image.files[0].name, "");
  EXPECT_EQ(image.files[0].bytes, (std::vector<uint8_t>{0xAB, 0x01, 0x10}));
  EXPECT_EQ(address_of(image, "ny00"), 2u);

  // Even a module without any bytes yields that one file, so callers can rely on files[0] being
  // there.
  const ModuleImage empty = parsed(module_text({"  module sfx0", "  endmodule "}));
  ASSERT_EQ(empty.files.size(), 1u);
  EXPECT_TRUE(empty.files[0].bytes.empty());
}

TEST(ModuleTextParser, ErrorsNameTheLine) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"  byte 001h,", "  frob 1"}, "Module line 7: empty item: \"  byte 001h,\""},
      {{"  byte 1", "  frob 1"}, "Module line 8: unknown statement frob: \"  frob 1\""},
      {{"  byte cad(nowhere)"}, "Module line 7: undefined label nowhere: \"  byte cad(nowhere)\""},
      {{"  word .loop"}, "Module line 7: undefined label .loop: \"  word .loop\""},
      {{"x", "x"}, "Module line 8: label x defined twice: \"x\""},
      {{"a", ".j1", ".j1"}, "Module line 9: label a.j1 defined twice: \".j1\""},
      {{"  byte 0100h"}, "Module line 7: value 0100h out of range: \"  byte 0100h\""},
      {{"  word 10000h"}, "Module line 7: value 10000h out of range: \"  word 10000h\""},
      {{"  byte 0FFFFFFFFFh"},
       "Module line 7: value 0FFFFFFFFFh out of range: \"  byte 0FFFFFFFFFh\""},
      {{"  byte 0G1h"}, "Module line 7: bad item 0G1h: \"  byte 0G1h\""},
      {{"  phase 10000h"}, "Module line 7: phase address out of range: \"  phase 10000h\""},
      {{"  phase later", "later"}, "Module line 7: undefined label later: \"  phase later\""},
      {{"  phase 04000h", "w", "  byte w"},
       "Module line 9: label w does not fit a byte: \"  byte w\""},
      {{"  output a", "  output a"}, "Module line 8: output file a named twice: \"  output a\""},
      {{"  output"}, "Module line 7: output needs a file name: \"  output\""},
      {{"  byte 1", "  phase 08000h", "  byte 2"},
       "Module line 9: phase moves the address inside the bytes of a file: \"  byte 2\""},
      {{"  macro other 1", "  endm"}, "Module line 7: unknown macro: \"  macro other 1\""},
      {{"  endm"}, "Module line 7: endm outside a macro: \"  endm\""},
      {{"  endif"}, "Module line 7: endif without ifdef or ifndef: \"  endif\""},
      {{"  ifndef x"}, "Module line 7: block without endif: \"  ifndef x\""},
      {{"  endmodule"}, "Module line 7: endmodule without module: \"  endmodule\""},
      {{"  module a", "  module b"}, "Module line 8: module inside module a: \"  module b\""},
      {{"1abc"}, "Module line 7: bad label 1abc: \"1abc\""},
      {{"  byte cad()"}, "Module line 7: cad needs a label: \"  byte cad()\""},
      {{"x", "  word cad(x)"}, "Module line 8: cad in a word list: \"  word cad(x)\""},
  };
  for (const auto& [lines, message] : cases) {
    ModuleImage image;
    const Status status = parse_module_text(with_cad_block(lines), image);
    ASSERT_FALSE(status.is_ok()) << message;
    EXPECT_EQ(status.message(), message);
  }

  // The macro block itself: another body, or no endm, or cad without the block.
  ModuleImage image;
  Status status = parse_module_text(
      module_text({"  macro cad 1", "  exitmacro low @1", "  endm", "  byte cad(x)"}), image);
  EXPECT_EQ(status.message(),
            "Module line 1: macro cad is not the cad macro of a module: \"  macro cad 1\"");
  status = parse_module_text(module_text({"  macro cad 1", "  exitmacro low @1"}), image);
  EXPECT_EQ(status.message(), "Module line 1: macro without endm: \"  macro cad 1\"");
  status = parse_module_text(module_text({"x", "  byte cad(x)"}), image);
  EXPECT_EQ(status.message(),
            "Module line 2: cad used where its macro is not defined: \"  byte cad(x)\"");
  // Unprintable bytes of the line are shown as "?", long lines cut.
  status = parse_module_text(module_text({"  \x01" + std::string(200, 'z')}), image);
  // The quoted line is cut after 100 characters: two spaces, the "?" and 97 of the 200 z, followed
  // by three dots. The statement name earlier in the message is not cut.
  EXPECT_EQ(status.message(), "Module line 1: unknown statement ?" + std::string(200, 'z') +
                                  ": \"  ?" + std::string(97, 'z') + "...\"");
}

// An independent tally of the module text: the bytes each "  byte"/"  word" line holds, the
// labels at the start of lines, and the addresses the phase lines set. Each label must land
// at its phase address plus the bytes the text holds before it.
void expect_labels_where_the_text_puts_them(const std::string& text, const ModuleImage& image,
                                            int at_least) {
  // The last label without a leading dot; local labels are looked up with it in front, the way the
  // parser names them.
  std::string scope;
  uint32_t address = 0;
  // Counts the bytes alone and ignores phase. Both counters grow together, and dephase returns to
  // this one: after phase 8000h and three bytes at the start, address is 8003h while this is 3.
  uint32_t real_address = 0;
  int checked = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    std::string line = text.substr(at, end - at);
    at = end + 2;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] != ' ') {
      std::string label = line.substr(0, line.find(' '));
      if (label[0] == '.') {
        label = scope + label;
      } else {
        scope = label;
      }
      EXPECT_EQ(address_of(image, label), address) << label;
      ++checked;
      const std::size_t statement = line.find("\\");
      if (statement == std::string::npos) continue;
      // What follows the backslash keeps its two leading spaces, so the statement matches the same
      // prefixes as one on a line of its own.
      line = line.substr(statement + 1);
    }
    const bool bytes = line.rfind("  byte ", 0) == 0;
    if (bytes || line.rfind("  word ", 0) == 0) {
      // Items are commas plus one, and each cad adds one more because it expands to two bytes:
      // "0E4h,cad(x)" has one comma and one cad, giving 3 bytes.
      uint32_t count = 1;
      for (const char c : line) count += c == ',';
      for (std::size_t cad = line.find("cad("); cad != std::string::npos;
           cad = line.find("cad(", cad + 1)) {
        ++count;
      }
      address += bytes ? count : 2 * count;
      real_address += bytes ? count : 2 * count;
    } else if (line.rfind("  phase ", 0) == 0) {
      const std::string operand = line.substr(8);
      // Numbers in these texts start with 0, and stoul stops at the closing h. Any other operand
      // is a label, whose address is taken from the image.
      address = operand[0] == '0' ? std::stoul(operand, nullptr, 16) : address_of(image, operand);
    } else if (line == "  dephase") {
      address = real_address;
    }
  }
  // Guards against a vacuous pass: if the text layout changed and no label were recognised, the
  // loop would compare nothing.
  EXPECT_GE(checked, at_least);
}

TEST(ModuleTextParser, DemoModuleUnderOptionSets) {
  const std::vector<std::vector<std::string>> option_sets = {
      {}, {"-m"}, {"-p8000"}, {"-m", "-p0100"}, {"-2", "-q"}, {"-m", "-q", "-2"}};
  const SongDescription song = first_light_song();
  const KitDescription kit = first_light_kit();
  for (const std::vector<std::string>& options : option_sets) {
    SCOPED_TRACE(::testing::PrintToString(options));
    const std::string text = converted(song, "demo.sng", options, &kit);
    const ModuleImage image = parsed(text);
    expect_labels_where_the_text_puts_them(text, image, 60);
    ASSERT_EQ(image.files.size(), 2u);
    EXPECT_EQ(image.files[0].name, "demo.wd");
    EXPECT_EQ(image.files[1].name, "demo.sd");
    // Options are recognised by position, so a new set has to put -m first, and -p0100 second, for
    // the expected addresses below to follow.
    const bool m = options.size() > 0 && options[0] == "-m";
    const uint32_t phase = options.size() > 1 && options[1] == "-p0100"   ? 0x0100
                           : options.size() > 0 && options[0] == "-p8000" ? 0x8000
                                                                          : 0x4000;
    // The waveforms: 32 bytes for each w line.
    std::size_t waves = 0;
    // Waveform labels are counted as line starts beginning with w0; the line break in the pattern
    // keeps references to them inside lists from being counted.
    for (std::size_t w = text.find("\r\nw0"); w != std::string::npos;
         w = text.find("\r\nw0", w + 1)) {
      ++waves;
    }
    EXPECT_EQ(image.files[0].bytes.size(), 32 * waves);
    EXPECT_EQ(image.files[0].origin, m ? phase : 0u);
    EXPECT_EQ(address_of(image, "sccwaves"), m ? phase : 0u);
    // With -m the waveforms take the phase address and the song data follows them, so 10 waveforms
    // at 4000h would put it at 4000h + 320 = 4140h. Without -m the waveforms stay at 0 and the
    // song data gets the phase address itself.
    EXPECT_EQ(image.files[1].origin, m ? phase + 32 * waves : phase);
    EXPECT_EQ(address_of(image, "position"), image.files[1].origin);
    EXPECT_EQ(image.files[1].end(), address_of(image, "songdataend"));
    // The first position's length is the song data's first word: 64 ticks, halved by -2.
    const bool halved = std::find(options.begin(), options.end(), "-2") != options.end();
    // The word is put together low byte first; the shift binds tighter than the or, so no
    // parentheses are needed.
    EXPECT_EQ(image.files[1].bytes[0] | image.files[1].bytes[1] << 8, halved ? 0x20 : 0x40);
    // Its first SCC list is the next word.
    EXPECT_EQ(image.files[1].bytes[2] | image.files[1].bytes[3] << 8,
              static_cast<int>(address_of(image, "cl0000")));
  }
}

// The trace report ahead of the module is comment text: the same files and labels result.
TEST(ModuleTextParser, TraceReportAheadOfTheModuleIsSkipped) {
  const SongDescription song = first_light_song();
  const KitDescription kit = first_light_kit();
  // Both kinds of module are tried, the song module and, with -x, the sound effect module.
  for (const std::vector<std::string>& mode : std::vector<std::vector<std::string>>{{}, {"-x"}}) {
    std::vector<std::string> traced = mode;
    traced.push_back("-r");
    const ModuleImage plain = parsed(converted(song, "demo.sng", mode, &kit));
    const ModuleImage with_trace = parsed(converted(song, "demo.sng", traced, &kit));
    ASSERT_EQ(plain.files.size(), with_trace.files.size());
    for (std::size_t i = 0; i < plain.files.size(); ++i) {
      EXPECT_EQ(plain.files[i].name, with_trace.files[i].name);
      EXPECT_EQ(plain.files[i].origin, with_trace.files[i].origin);
      EXPECT_EQ(plain.files[i].bytes, with_trace.files[i].bytes);
    }
    // Labels are compared by number only; a report line mistaken for a label would raise the
    // count.
    EXPECT_EQ(plain.labels.size(), with_trace.labels.size());
  }
}

TEST(ModuleTextParser, DemoSoundEffectModule) {
  const std::string text = converted(first_light_song(), "demo.sng", {"-x"});
  const ModuleImage image = parsed(text);
  EXPECT_EQ(image.module_name, "sfx0");
  ASSERT_EQ(image.files.size(), 1u);
  EXPECT_EQ(image.files[0].name, "");
  EXPECT_EQ(address_of(image, "nc00"), 0u);
  // The tally works here as well: with no phase line, both of its counters simply run on from 0.
  expect_labels_where_the_text_puts_them(text, image, 5);
}

}  // namespace
}  // namespace convzbl
