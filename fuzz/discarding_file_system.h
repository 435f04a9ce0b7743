#pragma once
// A file system that accepts every file and keeps nothing, so a fuzzed conversion runs the
// whole writing path (the output batch, the sample files) without touching the disk.

#include "files/file_system.h"

namespace convzbl::fuzzing {

class DiscardingFileSystem final : public FileSystem {
 public:
  FileInfo inspect(const std::string&) override { return {}; }
  bool read_link(const std::string&, std::string&) override { return false; }
  bool writable(const std::string&) override { return true; }
  bool holds(const std::string&, std::span<const uint8_t>) override { return false; }
  bool touch(const std::string&) override { return true; }
  int create_new(const std::string&) override { return kDescriptor; }
  int open_truncated(const std::string&) override { return kDescriptor; }
  long write(int, const uint8_t*, std::size_t size) override { return static_cast<long>(size); }
  void start_write_back(int) override {}
  bool set_mode(int, uint32_t) override { return true; }
  bool sync(int) override { return true; }
  bool close(int) override { return true; }
  bool rename(const std::string&, const std::string&) override { return true; }
  bool remove(const std::string&) override { return true; }
  void sync_folder(const std::string&) override {}

 private:
  static constexpr int kDescriptor = 1000;
};

}  // namespace convzbl::fuzzing
