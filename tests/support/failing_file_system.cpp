/*
 * Puts a log and a trigger in front of the real file system. An override hands its kind, and a
 * name where it has one, to failing(), which records the call, raises that kind's counter and
 * compares it with the failure armed by fail(). On a match errno is set and the call reports
 * failure without reaching real_; only close() still goes through. Otherwise real_ does the work
 * and its result is returned.
 */
#include "support/failing_file_system.h"

#include <unistd.h>

namespace convzbl::testing {

// The counters are not reset here, so nth counts from construction: after two syncs, 3 hits the
// next one and 1 can no longer match. Arming again replaces the earlier failure.
void FailingFileSystem::fail(FileCall call, int error, int nth) {
  fail_call_ = call;
  fail_errno_ = error;
  fail_nth_ = nth;
}

std::vector<std::string> FailingFileSystem::names(FileCall call) const {
  std::vector<std::string> names;
  for (const CallRecord& record : history_) {
    if (record.call == call) names.push_back(record.name);
  }
  return names;
}

bool FailingFileSystem::failing(FileCall call, const std::string& name) {
  history_.push_back({call, name});
  const int n = ++counts_[static_cast<int>(call)];
  if (call != fail_call_ || n != fail_nth_) return false;
  errno = fail_errno_;
  return true;
}

FileInfo FailingFileSystem::inspect(const std::string& path) {
  if (failing(FileCall::inspect, path)) return {};
  return real_.inspect(path);
}

bool FailingFileSystem::read_link(const std::string& path, std::string& target) {
  return !failing(FileCall::read_link, path) && real_.read_link(path, target);
}

bool FailingFileSystem::writable(const std::string& path) {
  return !failing(FileCall::writable, path) && real_.writable(path);
}

int FailingFileSystem::create_new(const std::string& path) {
  // Noted before the outcome is known, so created() also lists names whose creation failed.
  created_.push_back(path);
  return failing(FileCall::create_new, path) ? -1 : real_.create_new(path);
}

int FailingFileSystem::open_truncated(const std::string& path) {
  return failing(FileCall::open_truncated, path) ? -1 : real_.open_truncated(path);
}

long FailingFileSystem::write(int fd, const uint8_t* bytes, std::size_t size) {
  if (failing(FileCall::write)) return -1;
  // A limit of 0 means no limit. With a limit of 10, a caller with 25 bytes needs at least three
  // calls.
  if (write_limit_ != 0 && size > write_limit_) size = write_limit_;
  return real_.write(fd, bytes, size);
}

void FailingFileSystem::start_write_back(int fd) {
  if (!failing(FileCall::start_write_back)) real_.start_write_back(fd);
}

bool FailingFileSystem::set_mode(int fd, uint32_t mode) {
  return !failing(FileCall::set_mode) && real_.set_mode(fd, mode);
}

bool FailingFileSystem::sync(int fd) {
  return !failing(FileCall::sync) && real_.sync(fd);
}

// Like the system's close, a failing close still releases the descriptor.
bool FailingFileSystem::close(int fd) {
  if (failing(FileCall::close)) {
    // The real close may change errno, so the injected value is kept across it.
    const int error = errno;
    real_.close(fd);
    errno = error;
    return false;
  }
  return real_.close(fd);
}

bool FailingFileSystem::holds(const std::string& path, std::span<const uint8_t> bytes) {
  return !failing(FileCall::holds, path) && real_.holds(path, bytes);
}

bool FailingFileSystem::touch(const std::string& path) {
  return !failing(FileCall::touch, path) && real_.touch(path);
}

bool FailingFileSystem::rename(const std::string& from, const std::string& to) {
  // The history keeps the new name only.
  return !failing(FileCall::rename, to) && real_.rename(from, to);
}

bool FailingFileSystem::remove(const std::string& path) {
  return !failing(FileCall::remove, path) && real_.remove(path);
}

void FailingFileSystem::sync_folder(const std::string& folder) {
  if (!failing(FileCall::sync_folder, folder)) real_.sync_folder(folder);
}

}  // namespace convzbl::testing
