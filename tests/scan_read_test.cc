// Tests of the scanner's block reads and their CR LF handling.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scan_fixture.h"
#include "scan_read.h"

namespace {

// Reads all of `bytes` in blocks of at most `block` bytes.
std::string read_all(const std::string& bytes, size_t block) {
  scan_fixture::TempFile file(bytes);
  FILE* f = std::fopen(file.path().c_str(), "rb");
  std::string out;
  std::vector<char> buf(block);
  for (;;) {
    long n = scan_read(f, buf.data(), block);
    EXPECT_GE(n, 0);
    if (n <= 0) break;
    EXPECT_LE(size_t(n), block);
    out.append(buf.data(), size_t(n));
  }
  std::fclose(f);
  return out;
}

TEST(ScanRead, DropsCarriageReturnsBeforeNewlinesAtEveryBlockSize) {
  struct Case {
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"\r\n\r\n\r\n", "\n\n\n"},
      {"a\r\r\nb", "a\r\nb"},
      {"a\rb\r", "a\rb\r"},
      {"\r", "\r"},
      {"\r\r\r", "\r\r\r"},
      {"\n\r", "\n\r"},
      {"x\r\ny\rz\r\n\r", "x\ny\rz\n\r"},
      {"", ""},
  };
  for (const Case& c : cases)
    for (size_t block = 1; block <= c.input.size() + 1; ++block)
      EXPECT_EQ(read_all(c.input, block), c.output) << block;
}

TEST(ScanRead, FailedReadIsReported) {
  FILE* dir = std::fopen("/", "r");
  ASSERT_TRUE(dir);
  char buf[16];
  EXPECT_EQ(scan_read(dir, buf, sizeof buf), -1);
  std::fclose(dir);
}

}  // namespace
