#include "common/side_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace convzbl::testing {
namespace {

std::atomic<bool> thread_may_end{false};

// Holds its thread back after the work has returned, as a slow thread end would.
struct HeldThreadEnd {
  ~HeldThreadEnd() {
    while (!thread_may_end.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

TEST(SideTask, WaitEndsWithTheWorkWhileTheThreadIsStillEnding) {
  int result = 0;
  const auto work = [&] {
    thread_local HeldThreadEnd held;
    static_cast<void>(&held);
    result = 42;
  };
  // Should wait() also wait for the thread, this lets it go after a while, and the check
  // below fails instead of the test hanging.
  std::thread watchdog([] {
    for (int ms = 0; ms < 5000 && !thread_may_end.load(); ++ms) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_may_end.store(true);
  });
  SideTask task(work);
  task.wait();
  EXPECT_FALSE(thread_may_end.load()) << "wait() waited for the thread to end";
  EXPECT_EQ(result, 42);
  thread_may_end.store(true);
  task.join();
  watchdog.join();
}

}  // namespace
}  // namespace convzbl::testing
