#pragma once
// Work that runs beside the caller's own, on a thread of its own. Where the system cannot
// start another thread the work runs at once on the caller's, so a caller that starts the
// side task before the work it waits for on it never waits for nothing.

#include <system_error>
#include <thread>

namespace convzbl {

class SideTask {
 public:
  // `work` must outlive the task; it is called exactly once.
  template <typename Work>
  explicit SideTask(Work& work) {
    try {
      thread_ = std::thread([&work] { work(); });
    } catch (const std::system_error&) {
      work();
    }
  }
  ~SideTask() { join(); }
  SideTask(const SideTask&) = delete;
  SideTask& operator=(const SideTask&) = delete;

  // Waits until the work has ended.
  void join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace convzbl
