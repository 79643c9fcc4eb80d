// Death tests of the failed-check report: its exact line and exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "check.h"
#include "docnode.h"
#include "support.h"
#include "zoka/vector/vector.h"

namespace {

// The 1-based number of the `nth` line of `file` (below the repository)
// that holds `needle`, or 0.
int line_of(const std::string& file, const std::string& needle, int nth) {
  std::ifstream in(std::string(KIVRA_SOURCE_DIR) + "/" + file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find(needle) != std::string::npos && --nth == 0) return n;
  return 0;
}

// The whole of standard error for a failed check, as a regular expression
// that matches the report literally.
std::string report(const std::string& unit, int line, const std::string& cond) {
  std::string message = "Assertion failed at " + unit + " line " + std::to_string(line) + ": ";
  message += cond;
  std::string pattern = "^";
  for (char c : message) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  pattern += "\n$";
  return pattern;
}

struct CheckCase {
  const char* what;
  const char* unit;
  const char* file;    // where the check sits
  const char* needle;  // the text of the check in that file
  int nth;             // which line holding the needle
  const char* cond;    // the condition text the report names
  std::function<void()> trip;
};

vector* no_vector() { return nullptr; }

TEST(ChecksDeathTest, FailedCheckReportsUnitLineAndCondition) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const CheckCase cases[] = {
      {"init of no vector", "zoka/vector/vector", "src/zoka/vector/vector.cc",
       "KV_CHECK(\"zoka/vector/vector\", vect)", 1, "vect", [] { vector_init(no_vector()); }},
      {"free of no vector", "zoka/vector/free", "src/zoka/vector/free.cc",
       "KV_CHECK(\"zoka/vector/free\", vect)", 1, "vect", [] { vector_free(no_vector()); }},
      {"remove from no vector", "zoka/vector/remove", "src/zoka/vector/remove.cc",
       "KV_CHECK(\"zoka/vector/remove\", vect)", 1, "vect",
       [] { vector_remove(no_vector(), 0, 1, 1); }},
      {"remove with element size 0", "zoka/vector/remove", "src/zoka/vector/remove.cc",
       "KV_CHECK(\"zoka/vector/remove\", sizeofdata)", 1, "sizeofdata",
       [] {
         vector v{};
         vector_remove(&v, 0, 1, 0);
       }},
      {"vect is checked before sizeofdata", "zoka/vector/remove", "src/zoka/vector/remove.cc",
       "KV_CHECK(\"zoka/vector/remove\", vect)", 1, "vect",
       [] { vector_remove(no_vector(), 0, 1, 0); }},
      {"reserve on no vector", "zoka/vector/reserve", "src/zoka/vector/reserve.cc",
       "KV_CHECK(\"zoka/vector/reserve\", vect)", 1, "vect",
       [] { vector_reserve(no_vector(), 4, 1); }},
      {"reserve with element size 0", "zoka/vector/reserve", "src/zoka/vector/reserve.cc",
       "KV_CHECK(\"zoka/vector/reserve\", sizeofdata)", 1, "sizeofdata",
       [] {
         vector v{};
         vector_reserve(&v, 4, 0);
       }},
      {"resize of no vector", "zoka/vector/resize", "src/zoka/vector/resize.cc",
       "KV_CHECK(\"zoka/vector/resize\", vect)", 1, "vect",
       [] { vector_resize(no_vector(), 4, 1); }},
      {"resize with element size 0", "zoka/vector/resize", "src/zoka/vector/resize.cc",
       "KV_CHECK(\"zoka/vector/resize\", sizeofdata)", 1, "sizeofdata",
       [] {
         vector v{};
         vector_resize(&v, 4, 0);
       }},
      {"makeroom with element size 0", "zoka/vector/makeroom", "src/zoka/vector/makeroom.cc",
       "KV_CHECK(\"zoka/vector/makeroom\", sizeofdata)", 1, "sizeofdata",
       [] {
         vector v{};
         vector_makeroom(&v, 1, 0, 0);
       }},
      {"child of no parent", "kivra", "src/docnode.cc", "KV_CHECK(\"kivra\", parent)", 1, "parent",
       [] { find_or_add_child(nullptr, nullptr); }},
      {"library of no name", "kivra", "src/docnode.cc", "KV_CHECK(\"kivra\", libname)",
       1, "libname", [] { library_node(nullptr); }},
      {"module of no library name", "kivra", "src/docnode.cc", "KV_CHECK(\"kivra\", libname)",
       2, "libname",
       [] {
         vector m{};
         module_node(nullptr, &m);
       }},
      {"module of no module name", "kivra", "src/docnode.cc", "KV_CHECK(\"kivra\", modname)",
       1, "modname",
       [] {
         vector l{};
         module_node(&l, nullptr);
       }},
      {"object of no module name", "kivra", "src/docnode.cc", "KV_CHECK(\"kivra\", modname)",
       1, "modname",
       [] {
         vector l{};
         object_node(&l, nullptr, nullptr);
       }},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    int line = line_of(c.file, c.needle, c.nth);
    ASSERT_NE(line, 0) << c.needle << " not found in " << c.file;
    EXPECT_EXIT(
        {
          reset_run_state();
          c.trip();
        },
        testing::ExitedWithCode(1), report(c.unit, line, c.cond));
  }
}

TEST(ChecksDeathTest, ReportIsExactlyOneLineAndExitStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(check_failed("findmod", 42, "len < 4000"), testing::ExitedWithCode(1),
              "^Assertion failed at findmod line 42: len < 4000\n$");
}

}  // namespace
