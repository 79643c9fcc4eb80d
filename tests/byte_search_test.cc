// Tests of finding bytes of a set and counting a byte, over texts that put
// the byte sought at every place of a block of sixteen and past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "byte_search.h"

namespace {

TEST(ByteSet, FindsTheFirstByteOfTheSet) {
  struct Case {
    const char* what;
    std::string text;
    size_t at;  // npos: none
  };
  const ByteSet set("/\"'");
  const size_t none = std::string::npos;
  const Case cases[] = {
      {"empty", "", none},
      {"first byte", "/abc", 0},
      {"each of the set", "abc\"def/", 3},
      {"the last of the set", std::string(20, 'x') + "'", 20},
      {"none in a long text", std::string(100, 'x'), none},
      {"first of several", std::string(17, 'x') + "'/\"", 17},
      {"bytes from 0x80 and zero bytes are not in it", std::string("\x80\xff\0\x2e\x30", 5) + "/", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char* end = c.text.data() + c.text.size();
    const char* got = set.find(c.text.data(), end);
    EXPECT_EQ(got == end ? none : size_t(got - c.text.data()), c.at);
  }
}

// The byte sought at every place of texts of every length up to three
// blocks of the widest search (thirty-two bytes with AVX2), after filler of
// every other byte value; in a set of three bytes and in one of six with a
// zero byte, which are searched apart.
TEST(ByteSet, FindsAtEveryPlaceAfterEveryOtherByte) {
  struct Case {
    ByteSet set;
    std::string bytes;
  } cases[] = {{ByteSet("{}\x80"), std::string("{}\x80")},
               {ByteSet("\n/{}t\0"), std::string("\n/{}t\0", 6)}};
  for (const Case& c : cases) {
    for (int filler = 0; filler < 256; ++filler) {
      if (c.bytes.find(char(filler)) != std::string::npos) continue;
      for (size_t size = 0; size <= 96; ++size) {
        for (size_t at = 0; at <= size; ++at) {
          std::string text(size, char(filler));
          if (at < size) text[at] = c.bytes[at % c.bytes.size()];
          const char* got = c.set.find(text.data(), text.data() + size);
          ASSERT_EQ(size_t(got - text.data()), at)
              << c.bytes.size() << " bytes, filler " << filler << ", size " << size;
        }
      }
    }
  }
}

TEST(ByteSet, SearchesOnlyTheRangeGiven) {
  const ByteSet set("#");
  std::string text = std::string(40, '.') + "#";
  for (size_t from = 0; from <= 40; ++from) {
    const char* end = text.data() + 40;
    EXPECT_EQ(set.find(text.data() + from, end), end);
  }
}

// A byte before a byte of the set: the pair at every place of texts of
// every length up to three blocks of the widest search, and lone halves
// that are no pair.
TEST(ByteSet, FindsAByteBeforeOne) {
  const ByteSet set("*/");
  for (size_t size = 0; size <= 96; ++size) {
    for (size_t at = 0; at <= size; ++at) {
      std::string text(size, 'x');
      // Halves alone around the place: "/" before "x", "*" after "x".
      for (size_t i = 0; i < size; ++i) text[i] = "/x*x"[i % 4];
      if (at + 1 < size) {
        text[at] = '/';
        text[at + 1] = at % 2 ? '*' : '/';
      }
      size_t want = size;
      for (size_t i = 0; i + 1 < size; ++i)
        if (text[i] == '/' && (text[i + 1] == '*' || text[i + 1] == '/')) {
          want = i;
          break;
        }
      const char* got = set.find_before('/', text.data(), text.data() + size);
      ASSERT_EQ(size_t(got - text.data()), want) << text;
    }
  }
  // The byte after the pair's first lies inside the range.
  for (size_t before : {20, 40}) {
    const std::string text = std::string(before, 'x') + "/*";
    EXPECT_EQ(set.find_before('/', text.data(), text.data() + before + 1), text.data() + before + 1);
  }
}

TEST(CountByte, CountsWhatStdCountCounts) {
  std::mt19937_64 random(7);
  for (int t = 0; t < 500; ++t) {
    // Some texts of more than 255 blocks (of thirty-two bytes, with AVX2)
    // of newlines alone.
    std::string text(t % 50 == 0 ? 20000 : random() % 100, ' ');
    for (char& c : text) c = t % 100 == 0 ? '\n' : "\n\nab\r\x80"[random() % 6];
    for (size_t from : {size_t(0), text.size() / 3}) {
      SCOPED_TRACE(text);
      EXPECT_EQ(count_byte(text.data() + from, text.data() + text.size(), '\n'),
                size_t(std::count(text.begin() + long(from), text.end(), '\n')));
    }
  }
}

}  // namespace
