#pragma once
// The bounded byte sink an effect is encoded into: appending past the end is remembered
// instead of written, so the encoder can finish its loop and report once.

#include <cstdint>
#include <span>

namespace convzbl {

class EffectBytes {
 public:
  explicit EffectBytes(std::span<uint8_t> work) : work_(work) {}

  void put(uint8_t byte) {
    if (length_ < work_.size()) {
      work_[length_++] = byte;
    } else {
      overflowed_ = true;
    }
  }
  int32_t length() const { return static_cast<int32_t>(length_); }
  bool overflowed() const { return overflowed_; }

 private:
  std::span<uint8_t> work_;
  std::size_t length_ = 0;
  bool overflowed_ = false;
};

}  // namespace convzbl
