// kivra: documentation pages for a C source tree.
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <new>

#include "comment_forms.h"
#include "driver.h"

int main(int argc, char** argv) {
  // Progress lines are many: they leave in blocks, and at least whenever
  // the run waits for a scan. Every exit flushes them.
  std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
#if defined(__GLIBC__)
  // A file's text is one large block, freed after its scan. glibc would
  // raise its mmap threshold past the largest such block freed and take the
  // next ones from the heaps of the workers, which then keep the space
  // among the model's values: a fixed threshold hands each back at once.
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  // Each scanning thread's heap is made writable as it grows, a page or a
  // few at a time by default: hundreds of mprotect calls in a small run,
  // each taking the process's memory map from the threads faulting their
  // pages in. A heap made 4 MB at a time needs a few.
  mallopt(M_TOP_PAD, 4 << 20);
#endif
  try {
    return kivra_main(argc, argv, comment_forms());
  } catch (const std::bad_alloc&) {
    std::fputs("kivra: out of memory\n", stderr);
    return 1;
  }
}
