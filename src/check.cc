// check: report a failed check and end the run.
#include "check.h"

#include <cstdio>
#include <cstdlib>

void check_failed(const char* unit, int line, const char* cond) {
  std::fflush(stdout);
  std::fprintf(stderr, "Assertion failed at %s line %d: %s\n", unit, line, cond);
  std::exit(1);
}
