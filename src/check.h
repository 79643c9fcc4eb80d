// check: invariants that no input can break.
#pragma once

#include <stdexcept>

/// Reports a failed check as "Assertion failed at UNIT line N: COND" on
/// standard error and ends the program with status 1. Built with
/// KIVRA_CHECKS_THROW (the fuzz target's build), it throws a CheckFailure
/// instead, so that the caller can count the check and go on.
[[noreturn]] void check_failed(const char* unit, int line, const char* cond);

/// What check_failed throws under KIVRA_CHECKS_THROW; what() is the report.
struct CheckFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// While it lives on a thread, a failed check there throws CheckFailure
/// instead of ending the program: a thread that renders pages ahead of the
/// one that writes them hands its failure on, to be reported in page order.
class CheckCapture {
 public:
  CheckCapture();
  ~CheckCapture();
  CheckCapture(const CheckCapture&) = delete;
  CheckCapture& operator=(const CheckCapture&) = delete;

 private:
  bool before_;
};

/// Reports a failure that a CheckCapture caught as check_failed would have.
[[noreturn]] void check_failed_again(const CheckFailure& failure);

/// Checks COND; on failure reports it under the unit name UNIT (a string
/// literal such as "kivra").
#define KV_CHECK(unit, cond) \
  ((cond) ? (void)0 : check_failed((unit), __LINE__, #cond))

/// Like KV_CHECK, but reports `text` as the condition: for checks whose
/// name differs from the expression that tests them.
#define KV_CHECK_AS(unit, cond, text) \
  ((cond) ? (void)0 : check_failed((unit), __LINE__, (text)))
