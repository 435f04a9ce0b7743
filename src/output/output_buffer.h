#pragma once
// The one buffer every output file is assembled in before it is written in one piece.
// Appending past its capacity does not write; it marks the buffer overflowed, which the run
// reports as an error instead of writing a cut-off file.

#include <cstdint>
#include <cstring>

#include "common/lazy_array.h"

namespace convzbl {

constexpr uint32_t kOutputCapacity = 16777216;

class OutputBuffer {
 public:
  explicit OutputBuffer(uint32_t capacity = kOutputCapacity) : bytes_(capacity) {}

  void append(uint8_t byte) {
    if (output_length_ < bytes_.capacity()) {
      bytes_[output_length_++] = byte;
    } else {
      overflowed_ = true;
    }
  }
  void append(const char* text) {
    while (*text != '\0') append(static_cast<uint8_t>(*text++));
  }
  // A run of bytes in one step: the text is written a few bytes at a time, and a byte at a
  // time the length went back to memory after every byte. Past the capacity none of the
  // bytes is written; the buffer is marked overflowed as before, and its contents are not
  // written out then.
  void append(const uint8_t* bytes, std::size_t count) {
    if (count <= bytes_.capacity() - output_length_) {
      std::memcpy(bytes_.data() + output_length_, bytes, count);
      output_length_ += uint32_t(count);
    } else {
      overflowed_ = true;
    }
  }
  void clear() {
    output_length_ = 0;
    overflowed_ = false;
  }

  uint32_t output_length() const { return output_length_; }
  bool overflowed() const { return overflowed_; }
  const uint8_t* data() const { return bytes_.data(); }
  uint32_t capacity() const { return static_cast<uint32_t>(bytes_.capacity()); }

 private:
  LazyArray<uint8_t> bytes_;
  uint32_t output_length_ = 0;
  bool overflowed_ = false;
};

}  // namespace convzbl
