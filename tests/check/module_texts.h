#pragma once
// Small module texts for the tests of the module reader and writers: lines joined with CR LF
// as the program writes them, optionally behind the cad macro block every song module has.

#include <string>
#include <vector>

namespace convzbl::testing {

inline std::string module_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Six lines, so the first line after them is line 7.
inline const std::vector<std::string> kCadBlock = {
    "  ifndef cad  ", "  macro cad 1 ", "  exitmacro low ( high ( @1-4000h)*2+1),low @1",
    "  endm",         "  endif",        ""};

inline std::string with_cad_block(const std::vector<std::string>& lines) {
  std::vector<std::string> all = kCadBlock;
  all.insert(all.end(), lines.begin(), lines.end());
  return module_text(all);
}

}  // namespace convzbl::testing
