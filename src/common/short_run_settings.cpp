#include "common/short_run_settings.h"

#include <malloc.h>
#include <pthread.h>

namespace convzbl {

namespace {

// Freed memory at the top of a heap stays there below this many bytes.
constexpr int kKeptTop = 1 << 30;
// Blocks up to this size come from the heaps, not from mappings of their own that are unmapped
// when freed; it is the largest the allocator takes.
constexpr int kLargestHeapBlock = 32 << 20;

}  // namespace

void settle_for_a_short_run() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, kKeptTop);
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return;
  if (pthread_attr_setstacksize(&attributes, kThreadStackBytes) == 0) {
    pthread_setattr_default_np(&attributes);
  }
  pthread_attr_destroy(&attributes);
#endif
}

}  // namespace convzbl
