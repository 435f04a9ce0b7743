#pragma once
// Counts heap allocations made through operator new while a counter is alive, so a test can
// show that a stage allocates nothing while it works:
//
//   AllocationCounter counter;
//   run_the_stage(...);
//   EXPECT_EQ(counter.count(), 0);
//
// Linking this file replaces the global operator new and delete of the test program, except
// under the thread sanitizer, whose runtime owns them; there available() is false and the
// tests that count skip.

#include <cstddef>

namespace convzbl::testing {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations since this counter was made.
  std::size_t count() const;
  static bool available();

 private:
  std::size_t start_;
};

}  // namespace convzbl::testing
