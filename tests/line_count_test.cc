// Tests of the newline count that places comments on their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "line_count.h"

namespace {

TEST(LineCount, CountsEveryNewlineAtAnyLengthAndDensity) {
  // Lengths around the 16-byte blocks and past the 255 blocks a lane holds
  // before it is summed; texts of no, some and only newlines.
  const size_t lengths[] = {0, 1, 15, 16, 17, 255 * 16 - 1, 255 * 16, 255 * 16 + 1, 3 * 255 * 16 + 7};
  const size_t every[] = {1, 2, 7, 16, 1000000};
  for (size_t length : lengths) {
    for (size_t step : every) {
      std::string text(length, 'x');
      for (size_t i = 0; i < length; i += step) text[i] = '\n';
      // Bytes that look like newlines to a careless compare stay apart.
      if (length > 3) text[length / 2] = '\n' | 0x80;
      EXPECT_EQ(count_newlines(text.data(), text.size()),
                size_t(std::count(text.begin(), text.end(), '\n')))
          << "length " << length << ", a newline every " << step;
    }
  }
}

}  // namespace
