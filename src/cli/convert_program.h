#pragma once
// The run of convzbl after its name: the banner, the arguments, the conversion and its files,
// and a message for the user at each step that ends it.

#include <string>
#include <vector>

namespace convzbl {

// Prints the program's lines and returns its exit status.
int run_convert(const std::vector<std::string>& args);

}  // namespace convzbl
