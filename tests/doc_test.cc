// Tests of the documentation values: the sparse strings that the rarely
// set texts are kept in.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "doc.h"

namespace {

TEST(SparseString, HoldsRoomOnlyForTextAndReadsAsTheStandardStrings) {
  // The values are written as a literal, a view and a string in turn, so filling the table also
  // exercises the implicit conversions into SparseString.
  struct Case {
    const char* what;
    SparseString value;
    std::string text;
  };
  const std::string from_string = "in,out";
  const Case cases[] = {
      {"default", SparseString(), ""},
      {"empty literal", "", ""},
      {"empty view", std::string_view(), ""},
      {"literal", "out", "out"},
      {"string", from_string, "in,out"},
      {"long", std::string(100, 'x'), std::string(100, 'x')},
      {"zero byte inside", std::string_view("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value.str(), c.text);
    EXPECT_EQ(c.value.empty(), c.text.empty());
    EXPECT_EQ(c.value.size(), c.text.size());
    // The empty ones hold no room at all.
    EXPECT_EQ(c.value.capacity() == 0, c.text.empty());
    EXPECT_TRUE(c.value == c.text);
    // Joining is tried with the value on the right of a literal, between two strings and, below,
    // in a stream, since each form picks an operator of its own.
    EXPECT_EQ("[" + c.value + "]", "[" + c.text + "]");
    EXPECT_EQ(std::string("<") + c.value + std::string(">"), "<" + c.text + ">");
    std::ostringstream shown;
    shown << c.value;
    EXPECT_EQ(shown.str(), c.text);
    const std::string& as_string = c.value;
    std::string_view as_view = c.value;
    EXPECT_EQ(as_string, c.text);
    EXPECT_EQ(as_view, c.text);
  }
}

TEST(SparseString, CopiesAreOfTheirOwnAndMovesLeaveTheSourceEmpty) {
  SparseString a = "target";
  SparseString b = a;
  EXPECT_EQ(b.str(), "target");
  // Equal text would not show a shared buffer; different data pointers do.
  EXPECT_NE(a.str().data(), b.str().data());
  b = "other";
  EXPECT_EQ(a.str(), "target");
  // Assigning through a reference makes this a self-assignment. An assignment that dropped its old
  // text before copying would lose "target" here.
  const SparseString& same = a;
  a = same;
  EXPECT_EQ(a.str(), "target");
  SparseString c = std::move(a);
  EXPECT_EQ(c.str(), "target");
  // A string moved from is empty.
  EXPECT_TRUE(a.empty());
  // Assigning an empty value has to give the room back, not just set the length to zero, which is
  // why the capacity is checked too.
  c = SparseString();
  EXPECT_TRUE(c.empty());
  EXPECT_EQ(c.capacity(), 0u);
}

}  // namespace
