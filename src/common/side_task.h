#pragma once
// Work that runs beside the caller's own, on a thread of its own. Where the system cannot
// start another thread the work runs on the caller's: at once, so a caller that goes on to
// wait for something the work does never waits for nothing; or, for work that itself waits
// for the caller, when the caller joins it.

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace convzbl {

enum class WithoutThread { run_now, run_at_join };

class SideTask {
 public:
  // `work` must outlive the task; it is called exactly once.
  template <typename Work>
  explicit SideTask(Work& work, WithoutThread without = WithoutThread::run_now) {
    try {
      thread_ = std::thread([this, &work] { run(work); });
    } catch (const std::system_error&) {
      if (without == WithoutThread::run_now) {
        run(work);
      } else {
        deferred_ = [this, &work] { run(work); };
      }
    }
  }
  ~SideTask() { join(); }
  SideTask(const SideTask&) = delete;
  SideTask& operator=(const SideTask&) = delete;

  // Waits until the work has ended, but not its thread: a thread's own end can take a good
  // part of a millisecond on a busy machine, which join() and the destructor wait for later.
  void wait() {
    if (deferred_) std::exchange(deferred_, nullptr)();
    done_.wait(false, std::memory_order_acquire);
  }

  // Waits until the work and its thread have ended.
  void join() {
    if (thread_.joinable()) thread_.join();
    if (deferred_) std::exchange(deferred_, nullptr)();
  }

 private:
  template <typename Work>
  void run(Work& work) {
    work();
    done_.store(true, std::memory_order_release);
    done_.notify_all();
  }

  std::thread thread_;
  std::function<void()> deferred_;
  std::atomic<bool> done_{false};
};

// Calls work(i) for every i in [0, count), at the same time when `apart`: each on a side task
// but the last, which the caller runs. Returns when all are done. Starting and ending a
// thread costs about 70 microseconds here, so work shorter than that is better done in turn.
template <typename Work>
void for_each_beside(int count, const Work& work, bool apart = true) {
  if (!apart) {
    for (int i = 0; i < count; ++i) work(i);
    return;
  }
  std::vector<std::function<void()>> calls;
  calls.reserve(std::size_t(std::max(count - 1, 0)));
  for (int i = 0; i + 1 < count; ++i) calls.emplace_back([&work, i] { work(i); });
  std::vector<std::unique_ptr<SideTask>> tasks;
  tasks.reserve(calls.size());
  for (auto& call : calls) tasks.push_back(std::make_unique<SideTask>(call));
  if (count > 0) work(count - 1);
}

}  // namespace convzbl
