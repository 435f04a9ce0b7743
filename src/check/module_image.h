#pragma once
// A module text assembled the way the module's assembler would assemble it: the bytes of each
// file its `output` lines name, at the addresses the assembler gives them, and the address of
// every label. The module parser fills it from the text alone; the decoder, the binary writer
// and the portable-source writer read it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace convzbl {

// Where a file's bytes hold a label's value rather than a number of the text.
struct ModuleReference {
  enum class Kind : uint8_t { cad, word, byte };
  uint32_t offset = 0;  // into ModuleFile::bytes: two bytes for cad and word, one for byte
  Kind kind = Kind::cad;
  std::string label;  // full name
};

struct ModuleFile {
  std::string name;            // as its `output` line names it; "" where the module names none
  uint32_t origin = 0;         // the address of bytes[0]
  std::vector<uint8_t> bytes;  // what the assembler writes into the file
  // How the text spelled the bytes, for writing them back as source: the label references
  // and the offsets of every `word` item, both in offset order.
  std::vector<ModuleReference> references;
  std::vector<uint32_t> word_items;

  // One past the address of the last byte; above 10000h when the data runs past FFFFh, which
  // the module's assembler refuses.
  uint32_t end() const { return origin + static_cast<uint32_t>(bytes.size()); }
  bool holds(uint32_t address) const { return address >= origin && address < end(); }
  // The byte at an address the file holds.
  uint8_t at(uint32_t address) const { return bytes[address - origin]; }
};

struct ModuleLabel {
  int file = 0;          // index into ModuleImage::files
  uint32_t address = 0;  // the address the assembler gives the label (phase-relative)
  int line = 0;          // of the module text, where the label is defined
};

struct ModuleImage {
  std::string module_name;  // "song" or "sfx0"
  std::vector<ModuleFile> files;
  // Local labels under their full name ("cp0000.j0003"), global ones as written ("sccwaves").
  std::map<std::string, ModuleLabel> labels;

  // The label of that full name, or nullptr.
  const ModuleLabel* find_label(const std::string& name) const {
    const auto found = labels.find(name);
    return found == labels.end() ? nullptr : &found->second;
  }
};

}  // namespace convzbl
