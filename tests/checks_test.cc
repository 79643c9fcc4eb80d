// Tests of the failed-check report: its exact text, line and exit status.
#include <gtest/gtest.h>

#include "check.h"
#include "run_error.h"

namespace {

// Pins the wording of a failed check, first as a returned string and an error object, then as a
// process that ends with status 1.
TEST(Checks, ReportNamesUnitLineAndCondition) {
  EXPECT_EQ(check_report("findmod", 42, "len < 4000"),
            "Assertion failed at findmod line 42: len < 4000\n");
  RunError e = KV_CHECK_FAILURE("kivra", "yyin");
  // The macro stands on the line directly above, hence the minus one; keep the two lines adjacent.
  EXPECT_EQ(e.message, "Assertion failed at kivra line " + std::to_string(__LINE__ - 1) + ": yyin\n");
  EXPECT_EQ(e.status, 1);
}

TEST(ChecksDeathTest, FailedCheckIsOneLineAndStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(check_failed("findmod", 42, "len < 4000"), testing::ExitedWithCode(1),
              "^Assertion failed at findmod line 42: len < 4000\n$");
  EXPECT_EXIT(KV_CHECK("kivra", 1 + 1 == 3), testing::ExitedWithCode(1),
              "^Assertion failed at kivra line [0-9]+: 1 \\+ 1 == 3\n$");
}

}  // namespace
