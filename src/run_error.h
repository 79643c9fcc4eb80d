// run_error: a condition that ends the run, as a value that travels back
// to the driver, which prints it and ends with its status.
#pragma once

#include <string>

/// What ends the run early: the text for standard error (whole lines) and
/// the exit status.
struct RunError {
  std::string message;
  int status = 1;
};

/// The report of a failed check, "Assertion failed at UNIT line N: COND\n",
/// for conditions that some input can cause; `line` is the check's line.
std::string check_report(const char* unit, int line, const char* cond);

/// A failed check of condition `cond` in unit `unit` at this line, status 1.
#define KV_CHECK_FAILURE(unit, cond) (RunError{check_report((unit), __LINE__, (cond)), 1})
