#pragma once
// Settings for a process that does its work in one short burst, spread over several threads,
// and then ends.

#include <cstddef>

namespace convzbl {

// The stack of every thread started after settle_for_a_short_run(). The deepest chain of
// calls on a side thread needs well under a tenth of it, sanitizers included.
constexpr std::size_t kThreadStackBytes = std::size_t(2) << 20;

// Keeps the memory the program frees with the allocator instead of giving it back to the
// system as the run goes, and gives new threads stacks of kThreadStackBytes, few enough
// bytes that the system library keeps every ended thread's stack for the next one instead
// of unmapping it. Each time memory goes back to the system, every core the process runs on
// must drop its address translations; on a virtual machine that costs tens of microseconds,
// dozens of times in a run. The process gives everything back when it ends, soon after.
// Call it first thing, before any thread starts.
void settle_for_a_short_run();

}  // namespace convzbl
