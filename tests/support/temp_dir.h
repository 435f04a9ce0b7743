#pragma once
// A fresh directory per test for files a conversion reads and writes; removed afterwards.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace convzbl::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void write_file(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::string& name);

}  // namespace convzbl::testing
