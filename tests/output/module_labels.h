#pragma once
// Reads the labels of a written module back: which are defined and how often, which are named
// by cad(...) references and by the position table, and whether every line ends in CR LF.

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace convzbl::testing {

inline bool is_hex4(const std::string& text, std::size_t at) {
  if (text.size() < at + 4) return false;
  for (std::size_t i = at; i < at + 4; ++i) {
    if (!std::isdigit(text[i]) && (text[i] < 'A' || text[i] > 'F')) return false;
  }
  return true;
}

// A list or part label line: two lower-case letters and four hex digits.
inline bool is_label_line(const std::string& line) {
  return line.size() == 6 && std::islower(line[0]) && std::islower(line[1]) && is_hex4(line, 2);
}

struct ModuleLabels {
  std::map<std::string, int> defined;   // label -> times defined
  std::vector<std::string> referenced;  // by cad(...) and by the position table
  int lines_without_crlf = 0;
  int cad_references = 0;
  int entry_labels = 0;
};

inline ModuleLabels scan_module(const std::string& text) {
  ModuleLabels labels;
  std::string part;  // the part whose entry labels follow
  bool in_positions = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (end == text.size() || line.find_first_of("\r\n") != std::string::npos) {
      ++labels.lines_without_crlf;
    }
    at = end + 2;

    if (is_label_line(line)) {
      ++labels.defined[line];
      part = line[1] == 'p' ? line : "";
    } else if (line.rfind(".j", 0) == 0 && !part.empty()) {
      ++labels.defined[part + line];
      ++labels.entry_labels;
    } else if (line == ".loop") {
      ++labels.defined[line];
    } else if (line.size() > 6 && line[0] == 'w' && is_hex4(line, 1) && line[5] == ' ') {
      ++labels.defined[line.substr(0, 5)];
    }
    if (line == "position ") in_positions = true;
    if (in_positions && line.rfind("  word ", 0) == 0) {
      std::size_t item = 7;
      while (item < line.size()) {
        std::size_t comma = line.find(',', item);
        if (comma == std::string::npos) comma = line.size();
        const std::string name = line.substr(item, comma - item);
        if (is_label_line(name) || name == ".loop") labels.referenced.push_back(name);
        item = comma + 1;
      }
    }
    if (line.rfind(";-", 0) == 0) in_positions = false;
    for (std::size_t ref = line.find("cad("); ref != std::string::npos;
         ref = line.find("cad(", ref + 4)) {
      const std::size_t close = line.find(')', ref);
      labels.referenced.push_back(line.substr(ref + 4, close - ref - 4));
      ++labels.cad_references;
    }
  }
  return labels;
}

}  // namespace convzbl::testing
