// kivra: documentation pages for a C source tree.
#include <cstdio>
#include <new>

#include "comment_forms.h"
#include "driver.h"

int main(int argc, char** argv) {
  // Progress lines are many: they leave in blocks, and at least whenever
  // the run waits for a scan. Every exit flushes them.
  std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
  try {
    return kivra_main(argc, argv, comment_forms());
  } catch (const std::bad_alloc&) {
    std::fputs("kivra: out of memory\n", stderr);
    return 1;
  }
}
