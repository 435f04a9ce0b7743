#pragma once
// A file system for tests that passes every call to the real one, except the one call it was
// told to fail, which fails with the given errno the way the system call would:
//
//   FailingFileSystem fs;
//   fs.fail(FileCall::sync);                    // the disk is full when the data is flushed
//   fs.fail(FileCall::write, ENOSPC, 2);        // the second write call fails
//   Status status = write_file({name, bytes}, fs);
//
// It also counts the calls of each kind, keeps the order in which they came, and can cut
// every write short, to show the writer copes with partial writes.

#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "files/file_system.h"

namespace convzbl::testing {

enum class FileCall {
  inspect,
  read_link,
  writable,
  holds,
  touch,
  create_new,
  open_truncated,
  write,
  set_mode,
  sync,
  close,
  rename,
  remove,
  start_write_back,  // these two report nothing: failing one only leaves it undone
  sync_folder,
  count
};

// One call as it came: the name it was given, or "" for a call on a descriptor.
struct CallRecord {
  FileCall call;
  std::string name;
};

class FailingFileSystem final : public FileSystem {
 public:
  // Fails the nth call (1 = the first) of the kind; later calls succeed again.
  void fail(FileCall call, int error = EIO, int nth = 1);
  // Every write stores at most this many bytes.
  void limit_writes(std::size_t bytes) { write_limit_ = bytes; }
  int calls(FileCall call) const { return counts_[static_cast<int>(call)]; }
  // Names passed to create_new, in order.
  const std::vector<std::string>& created() const { return created_; }
  // Every call so far, in order.
  const std::vector<CallRecord>& history() const { return history_; }
  // The names of the calls of one kind, in order.
  std::vector<std::string> names(FileCall call) const;

  FileInfo inspect(const std::string& path) override;
  bool read_link(const std::string& path, std::string& target) override;
  bool writable(const std::string& path) override;
  bool holds(const std::string& path, std::span<const uint8_t> bytes) override;
  bool touch(const std::string& path) override;
  int create_new(const std::string& path) override;
  int open_truncated(const std::string& path) override;
  long write(int fd, const uint8_t* bytes, std::size_t size) override;
  void start_write_back(int fd) override;
  bool set_mode(int fd, uint32_t mode) override;
  bool sync(int fd) override;
  bool close(int fd) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool remove(const std::string& path) override;
  void sync_folder(const std::string& folder) override;

 private:
  // Counts and records the call; true when this one is to fail (errno is then set).
  bool failing(FileCall call, const std::string& name = "");

  FileSystem& real_ = system_file_system();
  std::array<int, static_cast<int>(FileCall::count)> counts_{};
  FileCall fail_call_ = FileCall::count;
  int fail_nth_ = 0;
  int fail_errno_ = 0;
  std::size_t write_limit_ = 0;
  std::vector<std::string> created_;
  std::vector<CallRecord> history_;
};

}  // namespace convzbl::testing
