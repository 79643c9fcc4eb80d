// check: reports of failed checks.
#include "check.h"

#include <cstdio>
#include <cstdlib>

#include "run_error.h"

std::string check_report(const char* unit, int line, const char* cond) {
  return "Assertion failed at " + std::string(unit) + " line " + std::to_string(line) + ": " +
         cond + "\n";
}

void check_failed(const char* unit, int line, const char* cond) {
#ifdef KIVRA_CHECKS_THROW
  throw CheckFailure(check_report(unit, line, cond));
#else
  std::fflush(stdout);
  std::fputs(check_report(unit, line, cond).c_str(), stderr);
  std::exit(1);
#endif
}
