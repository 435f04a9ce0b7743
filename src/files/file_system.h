#pragma once
// The few file-system calls the file writer makes, behind an interface, so tests can make
// any one of them fail (a full disk, a folder that refuses a new file, a failing rename)
// without needing such a disk. The real one calls the operating system directly; it is the
// only place that does, so another system needs only another implementation of this.
//
// Calls report failure by returning false (or -1 for a descriptor) and leave the reason in
// errno, as the system calls do; the writer names it in the failure's reason.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace convzbl {

// `other` is what is none of the rest: a device, a named pipe, a socket.
enum class FileKind { missing, regular, symbolic_link, directory, other };

struct FileInfo {
  FileKind kind = FileKind::missing;
  uint32_t mode = 0;  // permission bits of an existing entry
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // What the name itself is; a symbolic link is reported as a link, not followed.
  virtual FileInfo inspect(const std::string& path) = 0;
  // The target text of a symbolic link; false when it cannot be read.
  virtual bool read_link(const std::string& path, std::string& target) = 0;
  // Whether the calling user may write to an existing file.
  virtual bool writable(const std::string& path) = 0;
  // Whether the regular file holds exactly these bytes; false when it does not, or when it
  // cannot be read.
  virtual bool holds(const std::string& path, std::span<const uint8_t> bytes) = 0;
  // Sets an existing file's access and modification times to now.
  virtual bool touch(const std::string& path) = 0;

  // Creates a file that must not exist yet (fails with EEXIST when it does), for writing,
  // with permissions 0666 before the umask. Returns a descriptor or -1.
  virtual int create_new(const std::string& path) = 0;
  // Opens a file for writing, creating or truncating it, as a plain write would.
  virtual int open_truncated(const std::string& path) = 0;
  // Writes up to size bytes; returns how many were written or -1.
  virtual long write(int fd, const uint8_t* bytes, std::size_t size) = 0;
  // Starts writing the file's data to the disk without waiting for it, so a later sync of
  // this file finds little left to do. Only a hint: the sync still reports any failure.
  virtual void start_write_back(int fd) = 0;
  virtual bool set_mode(int fd, uint32_t mode) = 0;
  virtual bool sync(int fd) = 0;
  virtual bool close(int fd) = 0;
  // Replaces `to` by `from` in one step.
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  virtual bool remove(const std::string& path) = 0;
  // Makes a rename inside the folder durable; failing it loses nothing already written.
  virtual void sync_folder(const std::string& folder) = 0;
};

// This process's id, which makes the names of its temporary files its own.
unsigned long current_process_id();

// What the system says of an errno value left by a failed call, in the words a POSIX system
// uses for the errors every system has, so a message reads the same everywhere.
std::string error_text(int error);

// How this system spells paths: what ends a folder's name, and whether a path is taken from
// the root rather than from the current folder.
bool is_path_separator(char c);
bool is_rooted_path(const std::string& path);
// The length of a path's folder part with its last separator (or drive), 0 for a bare name.
std::size_t folder_part_length(const std::string& path);

// The operating system's file system. It holds no state, so one object serves every caller.
FileSystem& system_file_system();

}  // namespace convzbl
