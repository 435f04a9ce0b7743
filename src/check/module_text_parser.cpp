/*
 * Assembles module text into a ModuleImage of files, bytes and labels. The text is split into
 * numbered lines, and ModuleAssembler runs over them twice on the same image, the second run
 * relying on the label table the first one left. Each line passes through macro collection,
 * conditional skipping or label and statement reading; data statements end in put, which alone
 * advances the addresses. The first failure stops the work and comes back as a Status that quotes
 * the line.
 */
#include "check/module_text_parser.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace convzbl {

// Bits 8 to 14 of the distance from 4000h move up by one and bit 0 is set, so the result is always
// odd. Address 8123h gives 41h * 2 + 1 = 83h; address 2000h, below the base, gives C1h.
uint8_t cad_first_byte(uint32_t address) {
  // Unsigned wrap-around keeps bits 8-14 of a negative difference as two's complement has them.
  return static_cast<uint8_t>(((address - 0x4000u) >> 8) * 2 + 1);
}

namespace {

struct Line {
  std::string_view text;  // without its line end
  int number = 0;         // from 1
};

std::vector<Line> split_lines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    ++number;
    std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({line, number});
    at = next;
  }
  return lines;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Splits a statement into its first word and the rest.
void split_word(std::string_view s, std::string_view& word, std::string_view& rest) {
  std::size_t end = 0;
  while (end < s.size() && !is_blank(s[end])) ++end;
  word = s.substr(0, end);
  // Callers pass s already trimmed; a leading blank would give an empty word.
  rest = trim(s.substr(end));
}

bool is_label_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.';
}
bool is_label_char(char c) {
  return is_label_start(c) || (c >= '0' && c <= '9') || c == '?' || c == '!' || c == '@';
}
// A lone "." is refused, since it would be a local label with no name of its own.
bool is_label_name(std::string_view s) {
  if (s.empty() || !is_label_start(s[0]) || s == ".") return false;
  return std::all_of(s.begin(), s.end(), is_label_char);
}

// none means the text is not a number at all, so the caller may try it as a label; too_big is a
// number and must be reported as such.
enum class Number { none, ok, too_big };

// Hex with a trailing h (a leading digit, as the module writes 0A5h) or decimal.
Number parse_number(std::string_view s, uint32_t& value) {
  // Requiring a leading digit keeps numbers and labels apart: 0A5h is 165, while A5h is left to be
  // read as a label.
  if (s.empty() || s[0] < '0' || s[0] > '9') return Number::none;
  const bool hex = lower(s.back()) == 'h';
  if (hex) s.remove_suffix(1);
  bool too_big = false;
  uint64_t v = 0;
  for (const char c : s) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && lower(c) >= 'a' && lower(c) <= 'f') {
      digit = lower(c) - 'a' + 10;
    } else {
      return Number::none;
    }
    v = v * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // Resetting v keeps the 64-bit sum from overflowing on long input, while too_big remembers the
    // excess. The scan goes on so that a bad character further along still yields none.
    if (v > 0xFFFFFFFFull) {
      too_big = true;
      v = 0;
    }
  }
  value = static_cast<uint32_t>(v);
  return too_big ? Number::too_big : Number::ok;
}

// What the text looks like in a message: printable, and not too long to read.
std::string shown(std::string_view line, std::size_t kShown = 100) {
  std::string out;
  for (std::size_t i = 0; i < line.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
  }
  if (line.size() > kShown) out += "...";
  return out;
}

// The body the cad macro must have, blanks removed and in lower case.
constexpr std::string_view kCadBody = "exitmacrolow(high(@1-4000h)*2+1),low@1";

// Lets the macro body be compared as one string whatever its spacing and letter case.
std::string squeezed(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (!is_blank(c)) out += lower(c);
  }
  return out;
}

// One pass over the lines. The first pass defines the labels and lays out the files; the
// second, with every label known, writes the bytes. Both walk the same addresses.
class ModuleAssembler {
 public:
  // Both passes take the same steps and differ only in writing, which decides whether labels are
  // entered or bytes and references are stored. image is held by reference and must outlive the
  // assembler.
  ModuleAssembler(ModuleImage& image, bool writing) : image_(image), writing_(writing) {}

  Status run(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      line_ = &line;
      if (Status status = read_line(line.text); !status.is_ok()) return status;
    }
    if (in_macro_) return fail_at(macro_line_, "macro without endm");
    if (!conditions_.empty()) return fail_at(*condition_lines_.back(), "block without endif");
    // Text without any output line, label or data still yields one unnamed, empty file.
    if (!any_output_ && current_file_ < 0) open_default_file();
    return Status::ok();
  }

 private:
  Status fail(const std::string& problem) const { return fail_at(*line_, problem); }
  static Status fail_at(const Line& line, const std::string& problem) {
    return Status::fail("Module line " + std::to_string(line.number) + ": " +
                        shown(problem, std::string::npos) + ": \"" + shown(line.text) + "\"");
  }

  bool skipping() const { return false_conditions_ != 0; }

  Status read_line(std::string_view text) {
    // Comments are cut before anything else looks at the line, so macro bodies and skipped blocks
    // may carry them too.
    if (const std::size_t comment = text.find(';'); comment != std::string_view::npos) {
      text = text.substr(0, comment);
    }
    if (in_macro_) return macro_line(trim(text));
    if (skipping()) return skipped_line(trim(text));
    if (trim(text).empty()) return Status::ok();

    std::string_view rest = text;
    // Text in the first column is a label, so statements must be indented: "byte 1" at the start
    // of a line would define a label named byte. text[0] exists because blank lines have already
    // returned.
    if (!is_blank(text[0])) {
      std::size_t end = 0;
      while (end < text.size() && !is_blank(text[end]) && text[end] != '\\') ++end;
      std::string_view label = text.substr(0, end);
      if (!label.empty() && label.back() == ':') label.remove_suffix(1);
      if (Status status = define_label(label); !status.is_ok()) return status;
      rest = text.substr(end);
    }
    // "\" separates statements on one line.
    while (true) {
      const std::size_t split = rest.find('\\');
      const std::string_view statement = trim(rest.substr(0, split));
      if (!statement.empty()) {
        if (Status status = read_statement(statement); !status.is_ok()) return status;
      }
      if (split == std::string_view::npos) break;
      rest = rest.substr(split + 1);
    }
    return Status::ok();
  }

  Status macro_line(std::string_view text) {
    std::string_view word, rest;
    split_word(text, word, rest);
    if (!same_word(word, "endm")) {
      if (!text.empty()) macro_body_.push_back(squeezed(text));
      return Status::ok();
    }
    in_macro_ = false;
    // The macro is not expanded from its body; read_item computes the cad bytes itself. That is
    // right only for this exact body, so a different one has to fail here.
    if (macro_body_.size() != 1 || macro_body_[0] != kCadBody) {
      return fail_at(macro_line_, "macro cad is not the cad macro of a module");
    }
    cad_defined_ = true;
    return Status::ok();
  }

  Status skipped_line(std::string_view text) {
    std::string_view word, rest;
    split_word(text, word, rest);
    if (same_word(word, "ifdef") || same_word(word, "ifndef")) {
      // A nested block is tracked only so that its endif is not taken for the outer one. Its own
      // condition does not matter: the outer block keeps false_conditions_ at 1 or more, even when
      // a nested else raises it to 2 and the nested endif lowers it again.
      return open_condition(true);
    }
    if (same_word(word, "else")) return flip_condition();
    if (same_word(word, "endif")) return close_condition();
    return Status::ok();
  }

  // conditions_ and condition_lines_ grow and shrink together, and false_conditions_ must equal
  // the number of false entries, because skipping() looks only at that count.
  Status open_condition(bool holds) {
    conditions_.push_back(holds);
    if (!holds) ++false_conditions_;
    condition_lines_.push_back(line_);
    return Status::ok();
  }
  Status flip_condition() {
    if (conditions_.empty()) return fail("else without ifdef or ifndef");
    conditions_.back() = !conditions_.back();
    false_conditions_ += conditions_.back() ? -1 : 1;
    return Status::ok();
  }
  Status close_condition() {
    if (conditions_.empty()) return fail("endif without ifdef or ifndef");
    if (!conditions_.back()) --false_conditions_;
    conditions_.pop_back();
    condition_lines_.pop_back();
    return Status::ok();
  }

  bool is_defined(std::string_view name) const {
    // Counting cad as defined lets an ifndef block guard its macro. cad_defined_ starts false in
    // each pass, so both passes enter that block.
    return (cad_defined_ && name == "cad") || image_.labels.count(std::string(name)) != 0;
  }

  Status read_statement(std::string_view statement) {
    std::string_view word, args;
    split_word(statement, word, args);
    if (same_word(word, "byte") || same_word(word, "db")) return read_items(args, 1);
    if (same_word(word, "word") || same_word(word, "dw")) return read_items(args, 2);
    if (same_word(word, "output")) return open_output(args);
    if (same_word(word, "phase")) return phase(args);
    if (same_word(word, "dephase")) {
      if (!args.empty()) return fail("dephase takes no operand");
      // After 10h bytes written from address 0 under phase 8000h, this goes back to 10h, not to
      // 8010h.
      address_ = real_address_;
      return Status::ok();
    }
    if (same_word(word, "module")) {
      if (in_module_) return fail("module inside module " + image_.module_name);
      if (!is_label_name(args)) return fail("module needs a name");
      image_.module_name = std::string(args);
      in_module_ = true;
      return Status::ok();
    }
    if (same_word(word, "endmodule")) {
      if (!in_module_) return fail("endmodule without module");
      in_module_ = false;
      return Status::ok();
    }
    if (same_word(word, "ifndef") || same_word(word, "ifdef")) {
      if (!is_label_name(args)) return fail(std::string(word) + " needs a name");
      // For ifdef the block holds when the name is defined; for ifndef the right side is false, so
      // it holds when the name is not.
      return open_condition(is_defined(args) == same_word(word, "ifdef"));
    }
    if (same_word(word, "else")) return flip_condition();
    if (same_word(word, "endif")) return close_condition();
    if (same_word(word, "macro")) {
      std::string_view name, params;
      split_word(args, name, params);
      if (name != "cad" || params != "1") return fail("unknown macro");
      if (cad_defined_) return fail("macro cad defined twice");
      in_macro_ = true;
      // A copy is kept because line_ has moved on by the time a bad body or a missing endm is
      // reported.
      macro_line_ = *line_;
      macro_body_.clear();
      return Status::ok();
    }
    if (same_word(word, "endm") || same_word(word, "exitmacro")) {
      return fail(std::string(word) + " outside a macro");
    }
    return fail("unknown statement " + std::string(word));
  }

  // With scope_ at "cp0000", ".j0003" becomes "cp0000.j0003". The name must not be empty.
  std::string full_name(std::string_view name) const {
    if (name[0] == '.') return scope_ + std::string(name);
    return std::string(name);
  }

  Status define_label(std::string_view name) {
    if (!is_label_name(name)) return fail("bad label " + std::string(name));
    std::string full = full_name(name);
    // Done in both passes, since the second needs the same scope to resolve local names in its
    // operands.
    if (name[0] != '.') scope_ = full;
    if (current_file_ < 0) open_default_file();
    // The labels are already in the table from the first pass; entering them again would report
    // each one as a duplicate.
    if (writing_) return Status::ok();
    const ModuleLabel label{current_file_, address_, line_->number};
    if (!image_.labels.emplace(std::move(full), label).second) {
      return fail("label " + full_name(name) + " defined twice");
    }
    return Status::ok();
  }

  // The label's address, failing when it is not (yet, in the first pass) defined.
  Status label_address(std::string_view name, uint32_t& address) const {
    const ModuleLabel* label = image_.find_label(full_name(name));
    if (!label) return fail("undefined label " + full_name(name));
    address = label->address;
    return Status::ok();
  }

  Status open_output(std::string_view name) {
    if (name.empty()) return fail("output needs a file name");
    for (const ModuleFile& file : image_.files) {
      if (file.name == name) return fail("output file " + std::string(name) + " named twice");
    }
    any_output_ = true;
    open_file(std::string(name));
    return Status::ok();
  }

  void open_default_file() { open_file(""); }
  void open_file(std::string name) {
    ModuleFile file;
    file.name = std::move(name);
    // Only provisional: phase may still move it while the file is empty, and put fixes it at the
    // first byte.
    file.origin = address_;
    image_.files.push_back(std::move(file));
    // Sizes are counted apart from ModuleFile::bytes, which stays empty in the first pass although
    // the layout checks need the size there too.
    file_sizes_.push_back(0);
    current_file_ = static_cast<int>(image_.files.size()) - 1;
  }

  Status phase(std::string_view operand) {
    uint32_t value = 0;
    if (const Number number = parse_number(operand, value); number != Number::none) {
      if (number == Number::too_big || value > 0xFFFF) return fail("phase address out of range");
    } else if (is_label_name(operand)) {
      // A label below: its address could depend on this very phase.
      if (Status status = label_address(operand, value); !status.is_ok()) return status;
    } else {
      return fail("phase needs an address or a label");
    }
    // Only the address labels see is moved; real_address_ keeps counting the bytes written, so
    // dephase can find its way back.
    address_ = value;
    // An empty file starts where its first byte will go.
    if (current_file_ >= 0 && file_sizes_[current_file_] == 0) {
      image_.files[current_file_].origin = value;
    }
    return Status::ok();
  }

  Status read_items(std::string_view list, int size) {
    if (list.empty()) return fail("empty list");
    while (true) {
      const std::size_t comma = list.find(',');
      const std::string_view item = trim(list.substr(0, comma));
      // This also catches a trailing comma, which leaves an empty rest for the next round.
      if (item.empty()) return fail("empty item");
      if (Status status = read_item(item, size); !status.is_ok()) return status;
      if (comma == std::string_view::npos) return Status::ok();
      list = list.substr(comma + 1);
    }
  }

  Status read_item(std::string_view item, int size) {
    // Blanks are allowed between cad and its bracket. A name that merely begins with cad has no
    // brackets and falls through to be read as a label.
    if (item.size() > 3 && same_word(item.substr(0, 3), "cad")) {
      std::string_view inner = trim(item.substr(3));
      if (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')') {
        if (!cad_defined_) return fail("cad used where its macro is not defined");
        if (size != 1) return fail("cad in a word list");
        inner = trim(inner.substr(1, inner.size() - 2));
        if (!is_label_name(inner)) return fail("cad needs a label");
        uint32_t address = 0;
        // In the first pass the label may lie further down, so address stays 0 and the bytes
        // computed from it are not stored. Two bytes are counted either way, which keeps the
        // addresses of both passes equal.
        if (writing_) {
          if (Status status = label_address(inner, address); !status.is_ok()) return status;
          note_reference(ModuleReference::Kind::cad, inner);
        }
        if (Status status = put(cad_first_byte(address), size); !status.is_ok()) return status;
        return put(cad_second_byte(address), size);
      }
    }
    uint32_t value = 0;
    if (const Number number = parse_number(item, value); number != Number::none) {
      if (number == Number::too_big || value > (size == 1 ? 0xFFu : 0xFFFFu)) {
        return fail("value " + std::string(item) + " out of range");
      }
    } else if (is_label_name(item)) {
      // As with cad, the first pass puts a placeholder 0 of the right size, because the label may
      // not be known yet.
      if (writing_) {
        if (Status status = label_address(item, value); !status.is_ok()) return status;
        if (size == 1 && value > 0xFF) {
          return fail("label " + std::string(item) + " does not fit a byte");
        }
        // Addresses are not capped while assembling, so a label past FFFFh is cut to 16 bits here:
        // 10010h is stored as 0010h.
        value &= 0xFFFF;
        note_reference(size == 1 ? ModuleReference::Kind::byte : ModuleReference::Kind::word, item);
      }
    } else {
      return fail("bad item " + std::string(item));
    }
    return put(value, size);
  }

  // Called before the value's bytes are put, so the offset is where they go.
  void note_reference(ModuleReference::Kind kind, std::string_view label) {
    if (current_file_ < 0) open_default_file();
    ModuleFile& file = image_.files[current_file_];
    file.references.push_back({static_cast<uint32_t>(file.bytes.size()), kind, full_name(label)});
  }

  Status put(uint32_t value, int size) {
    if (current_file_ < 0) open_default_file();
    ModuleFile& file = image_.files[current_file_];
    uint32_t& count = file_sizes_[current_file_];
    // The bytes of a file must follow on without a gap, since the image keeps one origin per file.
    // With origin 8000h and 3 bytes written, only address 8003h is accepted; a phase to 9000h in
    // between fails here, while a new output file may start anywhere.
    if (count == 0) {
      file.origin = address_;
    } else if (file.origin + count != address_) {
      return fail("phase moves the address inside the bytes of a file");
    }
    if (writing_) {
      // The offset is noted before the bytes go in, so it points at the low byte; 1234h is then
      // stored as 34h, 12h.
      if (size == 2) file.word_items.push_back(static_cast<uint32_t>(file.bytes.size()));
      file.bytes.push_back(static_cast<uint8_t>(value));
      if (size == 2) file.bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    count += static_cast<uint32_t>(size);
    address_ += static_cast<uint32_t>(size);
    real_address_ += static_cast<uint32_t>(size);
    return Status::ok();
  }

  ModuleImage& image_;
  const bool writing_;
  // Points into the vector given to run, as condition_lines_ does, so that vector must not change
  // during the pass.
  const Line* line_ = nullptr;

  uint32_t address_ = 0;       // where labels and bytes go, as phase sets it
  uint32_t real_address_ = 0;  // the count of bytes written, which dephase returns to
  int current_file_ = -1;
  bool any_output_ = false;
  std::vector<uint32_t> file_sizes_;
  std::string scope_;  // the last global label, owner of local ones

  std::vector<bool> conditions_;
  int false_conditions_ = 0;  // how many of them do not hold: lines are skipped while any
  std::vector<const Line*> condition_lines_;
  bool in_macro_ = false;
  Line macro_line_;
  std::vector<std::string> macro_body_;
  bool cad_defined_ = false;
  bool in_module_ = false;
};

}  // namespace

// Discards whatever image held. On failure it may be left partly filled, so it should be used only
// when the status is ok.
Status parse_module_text(std::string_view text, ModuleImage& image) {
  image = ModuleImage{};
  const std::vector<Line> lines = split_lines(text);
  if (Status status = ModuleAssembler(image, false).run(lines); !status.is_ok()) return status;
  // The labels stay but the files are rebuilt from nothing. The second pass opens them in the same
  // order, so the file index stored in each label still fits.
  image.files.clear();
  return ModuleAssembler(image, true).run(lines);
}

}  // namespace convzbl
