// check: reports of failed checks.
#include "check.h"

#include <cstdio>
#include <cstdlib>

#include "run_error.h"

// Builds a failed check's report, then throws it while this thread's capturing flag is set, and
// otherwise prints it and exits, or throws under KIVRA_CHECKS_THROW.
std::string check_report(const char* unit, int line, const char* cond) {
  return "Assertion failed at " + std::string(unit) + " line " + std::to_string(line) + ": " +
         cond + "\n";
}

namespace {
// Whether a CheckCapture lives on this thread.
thread_local bool capturing = false;
}  // namespace

// Keeps the earlier flag, so an inner capture's end leaves an outer one capturing.
CheckCapture::CheckCapture() : before_(capturing) { capturing = true; }
CheckCapture::~CheckCapture() { capturing = before_; }

void check_failed_again(const CheckFailure& failure) {
#ifdef KIVRA_CHECKS_THROW
  throw failure;
#else
  // Buffered output goes out before the report.
  std::fflush(stdout);
  std::fputs(failure.what(), stderr);
  std::exit(1);
#endif
}

void check_failed(const char* unit, int line, const char* cond) {
  CheckFailure failure(check_report(unit, line, cond));
  if (capturing) throw failure;
  check_failed_again(failure);
}
