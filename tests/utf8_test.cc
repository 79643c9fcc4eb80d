// Tests of reading UTF-8 sequences out of arbitrary bytes.
#include <gtest/gtest.h>

#include <string>

#include "utf8.h"

namespace {

TEST(Utf8, SequencesAndWhatIsNoSequence) {
  struct Case {
    std::string bytes;
    size_t length;
    char32_t value;
  };
  const Case cases[] = {
      {"a", 1, U'a'},
      {"\xc3\xa9x", 2, U'\u00e9'},
      {"\xe2\x80\x94", 3, U'\u2014'},
      {"\xf0\x9f\x98\x80", 4, U'\U0001F600'},
      {"\xc3", 0, 0},               // cut by the end
      {"\xc3x", 0, 0},              // no continuation byte
      {"\x80", 0, 0},               // a stray continuation byte
      {"\xc0\xaf", 0, 0},           // overlong "/"
      {"\xed\xa0\x80", 0, 0},       // a surrogate
      {"\xf4\x90\x80\x80", 0, 0},   // past U+10FFFF
      {"\xff", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    char32_t value = 0;
    EXPECT_EQ(utf8_sequence(c.bytes, &value), c.length) << testing::PrintToString(c.bytes);
    if (c.length) {
      EXPECT_EQ(value, c.value) << testing::PrintToString(c.bytes);
    }
  }
}

}  // namespace
