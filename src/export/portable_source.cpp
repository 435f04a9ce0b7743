/*
 * Writes each file of a module image as assembler text. Two checks on the whole image come first,
 * so a failure produces no source. Then each file's labels are sorted by address and its bytes
 * walked once, with separate cursors for labels, references and words, while the text of the body
 * grows. The walk can still find labels that need an equ, which is why the head of the text is put
 * together after the body.
 */
#include "export/portable_source.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>

namespace convzbl {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr int kItemsPerLine = 16;

// The leading 0 is added even before a decimal digit, so that a value such as A5h is not read as a
// name: two digits give 0A5h, four give 01234h. Bits above the requested digits are dropped.
std::string hex_value(uint32_t value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "0";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) text += kHex[(value >> shift) & 15];
  return text + "h";
}

std::string folded(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

Status check_portable_names(const ModuleImage& image) {
  // The key is the folded name, so cp.a, cp_a and CP_A all meet at cp_a. When a key is taken,
  // emplace keeps the first entry and returns it, which gives the message both labels.
  std::map<std::string, const std::string*> taken;  // folded portable name -> module label
  for (const auto& [name, label] : image.labels) {
    const auto [at, fresh] = taken.emplace(folded(portable_label(name)), &name);
    if (!fresh) {
      return Status::fail("Labels " + *at->second + " and " + name + " would both be named " +
                          portable_label(name) + " in the portable source");
    }
  }
  return Status::ok();
}

struct PlacedLabel {
  uint32_t address;
  int line;
  const std::string* name;
};

// The items of one file, written as db/dw lines with the labels among them.
class SourceBody {
 public:
  std::string text;

  void label(const std::string& name) {
    end_line();
    text += portable_label(name) + ":" + kLineEnd;
  }
  void item(const char* directive, const std::string& value) {
    // This compares pointers, not text, so callers must pass the same constant each time for items
    // to share a line.
    if (directive != directive_ || count_ == kItemsPerLine) end_line();
    if (count_ == 0) {
      text += std::string("  ") + directive + " ";
      directive_ = directive;
    } else {
      text += ",";
    }
    text += value;
    ++count_;
  }
  void line(const std::string& whole) {
    end_line();
    text += whole + kLineEnd;
  }
  void end_line() {
    if (count_ != 0) text += kLineEnd;
    count_ = 0;
    directive_ = nullptr;
  }

 private:
  const char* directive_ = nullptr;
  int count_ = 0;
};

std::string file_source(const ModuleImage& image, int index, const std::string& source_name) {
  const ModuleFile& file = image.files[index];
  const uint32_t size = static_cast<uint32_t>(file.bytes.size());

  std::vector<PlacedLabel> placed;
  std::set<std::string> constants;  // labels given by equ
  for (const auto& [name, label] : image.labels) {
    // The end address itself counts as inside: a label just after the last byte is placed by the
    // walk's final pass.
    if (label.file == index && label.address >= file.origin && label.address <= file.end()) {
      placed.push_back({label.address, label.line, &name});
    } else if (label.file == index) {
      constants.insert(name);
    }
  }
  // Labels at the same address keep the order of their lines in the module.
  std::sort(placed.begin(), placed.end(), [](const PlacedLabel& a, const PlacedLabel& b) {
    return a.address != b.address ? a.address < b.address : a.line < b.line;
  });
  for (const ModuleReference& reference : file.references) {
    const ModuleLabel* label = image.find_label(reference.label);
    // A label of this file is already sorted into one of the two groups above, so just those of
    // other files are added.
    if (label && label->file != index) constants.insert(reference.label);
  }

  static constexpr const char* kDb = "db";
  static constexpr const char* kDw = "dw";
  SourceBody body;
  std::size_t next_label = 0, next_reference = 0, next_word = 0;
  uint32_t offset = 0;
  // The extra pass at offset == size places labels at the end address and then leaves.
  while (offset <= size) {
    // With a word at offset 4 and a label at offset 5, the walk goes from 4 to 6 and finds the
    // label behind it.
    while (next_label < placed.size() && placed[next_label].address < file.origin + offset) {
      // Inside an item: such a label can only be given its value.
      constants.insert(*placed[next_label++].name);
    }
    while (next_label < placed.size() && placed[next_label].address == file.origin + offset) {
      body.label(*placed[next_label++].name);
    }
    if (offset == size) break;
    // References and word items must be in ascending offset order. A cursor moves on at an exact
    // match, so an entry the walk steps over would hold back those after it.
    const ModuleReference* reference =
        next_reference < file.references.size() && file.references[next_reference].offset == offset
            ? &file.references[next_reference++]
            : nullptr;
    const bool word = next_word < file.word_items.size() && file.word_items[next_word] == offset;
    // Moved on before the kind of item is chosen, so a cad that is also listed as a word does not
    // leave this cursor behind.
    if (word) ++next_word;
    if (reference && reference->kind == ModuleReference::Kind::cad) {
      const std::string label = "(" + portable_label(reference->label) + ")";
      // For a label at 5234h the difference is 1234h, its high byte 12h gives 12h*2+1 = 25h, and
      // the second byte is 34h.
      body.line("  db ((((" + portable_label(reference->label) + ")-4000h) SHR 8)*2+1) AND 0FFh, " +
                label + " AND 0FFh");
      offset += 2;
    } else if (word) {
      // The low byte comes first in the file: bytes 34h 12h are written as 01234h.
      body.item(kDw, reference ? portable_label(reference->label)
                               : hex_value(file.bytes[offset] | file.bytes[offset + 1] << 8, 4));
      offset += 2;
    } else {
      body.item(kDb,
                reference ? portable_label(reference->label) : hex_value(file.bytes[offset], 2));
      offset += 1;
    }
  }
  body.end_line();

  // Cutting four characters removes the ".asm" that portable_sources put on the name.
  std::string text = "; " + source_name + ": plain Z80 source of the bytes of " +
                     source_name.substr(0, source_name.size() - 4) + kLineEnd + kLineEnd;
  for (const std::string& name : constants) {
    text += portable_label(name) + " equ " + hex_value(image.labels.at(name).address & 0xFFFF, 4) +
            kLineEnd;
  }
  if (!constants.empty()) text += kLineEnd;
  if (file.origin != 0) text += "  org " + hex_value(file.origin, 4) + kLineEnd + kLineEnd;
  return text + body.text;
}

}  // namespace

std::string portable_label(const std::string& full_name) {
  std::string out = full_name;
  for (char& c : out) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain) c = '_';
  }
  return out;
}

Status portable_sources(const ModuleImage& image, const std::string& module_file,
                        std::vector<NamedBytes>& sources) {
  sources.clear();
  if (Status status = check_address_limit(image, module_file); !status.is_ok()) return status;
  if (Status status = check_portable_names(image); !status.is_ok()) return status;
  for (std::size_t i = 0; i < image.files.size(); ++i) {
    const std::string name = binary_file_name(image.files[i], module_file) + ".asm";
    const std::string text = file_source(image, static_cast<int>(i), name);
    sources.push_back({name, std::vector<uint8_t>(text.begin(), text.end())});
  }
  return Status::ok();
}

}  // namespace convzbl
