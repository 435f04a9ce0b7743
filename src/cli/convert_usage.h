#pragma once
// The text of convzbl --help: the usage line and one line per option.

#include <string>
#include <vector>

namespace convzbl {

// After the banner line, one string per line.
std::vector<std::string> convert_usage();

}  // namespace convzbl
