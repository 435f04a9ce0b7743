/*
 * Turns a module image into named byte blocks held in memory. The address check runs before the
 * first block is added, so a failed call leaves the list empty, and the check's message takes its
 * file name from the same function that names the blocks.
 */
#include "export/module_binaries.h"

namespace convzbl {

std::string binary_file_name(const ModuleFile& file, const std::string& module_file) {
  if (!file.name.empty()) return file.name;
  const std::string suffix = ".i";
  // The strict comparison keeps a module named just ".i" from losing its whole name: it gives
  // ".i.bin".
  if (module_file.size() > suffix.size() &&
      module_file.compare(module_file.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return module_file.substr(0, module_file.size() - suffix.size()) + ".bin";
  }
  return module_file + ".bin";
}

Status check_address_limit(const ModuleImage& image, const std::string& module_file) {
  constexpr uint32_t kAddressLimit = 0x10000;
  for (std::size_t i = 0; i < image.files.size(); ++i) {
    const ModuleFile& file = image.files[i];
    // An end of exactly 10000h passes, since the last byte then sits at FFFFh.
    if (file.end() <= kAddressLimit) continue;
    // The section that crosses the limit starts at the last label below it.
    const std::string* last = nullptr;
    const ModuleLabel* last_label = nullptr;
    for (const auto& [name, label] : image.labels) {
      if (label.file != static_cast<int>(i) || label.address >= kAddressLimit) continue;
      // Of several labels at one address the one on the latest line wins, being nearest to the
      // data that overflows.
      if (!last_label || label.address > last_label->address ||
          (label.address == last_label->address && label.line > last_label->line)) {
        last = &name;
        last_label = &label;
      }
    }
    std::string message =
        "The data of " + binary_file_name(file, module_file) + " passes address FFFFh";
    if (last) message += " after label " + *last;
    return Status::fail(message);
  }
  return Status::ok();
}

Status module_binaries(const ModuleImage& image, const std::string& module_file,
                       std::vector<NamedBytes>& binaries) {
  binaries.clear();
  if (Status status = check_address_limit(image, module_file); !status.is_ok()) return status;
  for (const ModuleFile& file : image.files) {
    binaries.push_back({binary_file_name(file, module_file), file.bytes});
  }
  return Status::ok();
}

}  // namespace convzbl
