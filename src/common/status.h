#pragma once
// Errors travel as values: a stage that can meet bad or over-capacity input returns a Status,
// and only main turns a failed one into a message and an exit status.
//
// A failure carries the message the program prints on standard output and, where the message
// itself does not say it (the fixed "Error writing file!", say), the reason for the user:
// the file and what the system said, for standard error.

#include <string>
#include <utility>

namespace convzbl {

class Status {
 public:
  static Status ok() { return Status(); }
  static Status fail(std::string message, std::string reason = {}) {
    return Status(std::move(message), std::move(reason));
  }

  bool is_ok() const { return failed_ == false; }
  // One line naming the problem, without a line end.
  const std::string& message() const { return message_; }
  // One line for standard error ("cannot write tune.sng.i: Permission denied"); empty when
  // the message says all there is.
  const std::string& reason() const { return reason_; }

 private:
  Status() = default;
  Status(std::string message, std::string reason)
      : failed_(true), message_(std::move(message)), reason_(std::move(reason)) {}

  bool failed_ = false;
  std::string message_;
  std::string reason_;
};

// The failure as the user should read it where it concerns one file: a reason naming the
// file ("tune.sng: Song file ends early: ..."), unless it has a reason already.
inline Status naming_file(const std::string& file, Status status) {
  if (status.is_ok() || !status.reason().empty()) return status;
  std::string reason = file + ": " + status.message();
  return Status::fail(status.message(), std::move(reason));
}

}  // namespace convzbl
