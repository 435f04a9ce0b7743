#pragma once
// Errors travel as values: a stage that can meet bad or over-capacity input returns a Status,
// and only main turns a failed one into a message and an exit status.

#include <string>
#include <utility>

namespace convzbl {

class Status {
 public:
  static Status ok() { return Status(); }
  static Status fail(std::string message) { return Status(std::move(message)); }

  bool is_ok() const { return failed_ == false; }
  // One line naming the problem, without a line end.
  const std::string& message() const { return message_; }

 private:
  Status() = default;
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}

  bool failed_ = false;
  std::string message_;
};

}  // namespace convzbl
