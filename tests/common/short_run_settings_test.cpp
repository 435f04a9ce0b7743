#include "common/short_run_settings.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>

#include <cstdlib>
#include <thread>

namespace convzbl::testing {
namespace {

TEST(ShortRunSettings, NewThreadsGetTheSetStackAndFreedMemoryStays) {
  settle_for_a_short_run();
  std::size_t stack = 0;
  std::thread([&] {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
  }).join();
  EXPECT_EQ(stack, kThreadStackBytes);

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's allocator keeps its own books
  // A block of a few megabytes is neither a mapping of its own nor trimmed off the heap once
  // freed: the allocator still holds its bytes.
  constexpr std::size_t kBlock = std::size_t(4) << 20;
  void* block = std::malloc(kBlock);
  ASSERT_NE(block, nullptr);
  static_cast<volatile char*>(block)[kBlock - 1] = 1;
  const std::size_t held_beside_it = mallinfo2().fordblks;
  std::free(block);
  EXPECT_GE(mallinfo2().fordblks, held_beside_it + kBlock);
#endif
}

}  // namespace
}  // namespace convzbl::testing
