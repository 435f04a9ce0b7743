#include "files/file_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace convzbl {

namespace {

// What the system said of the call that just failed; EIO when it said nothing.
std::string system_reason() {
  return std::strerror(errno != 0 ? errno : EIO);
}

// Reads the open file whole into bytes; returns why it cannot be, or "" when it was.
std::string read_whole(const std::string& name, std::FILE* file, std::vector<uint8_t>& bytes) {
  const std::string cannot = "cannot read " + name + ": ";
  // A directory or a device opens but has no size worth trusting.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (error) return cannot + error.message();
  if (std::filesystem::is_directory(status)) return name + " is a directory";
  if (!std::filesystem::is_regular_file(status)) return cannot + "it is not a regular file";
  errno = 0;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) != 0 || (size = std::ftell(file)) < 0 ||
      std::fseek(file, 0, SEEK_SET) != 0) {
    return cannot + system_reason();
  }
  if (size == 0) return cannot + "it is empty";
  bytes.resize(static_cast<std::size_t>(size));
  errno = 0;
  if (std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size()) return "";
  return cannot + (std::ferror(file) != 0 ? system_reason() : "it ended before its size");
}

}  // namespace

Status load_file(const std::string& name, std::vector<uint8_t>& bytes) {
  bytes.clear();
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    return Status::fail("Error opening file:" + name,
                        "cannot open " + name + ": " + system_reason());
  }
  const std::string reason = read_whole(name, file, bytes);
  std::fclose(file);
  if (reason.empty()) return Status::ok();
  bytes.clear();
  return Status::fail("Filesize error", reason);
}

}  // namespace convzbl
