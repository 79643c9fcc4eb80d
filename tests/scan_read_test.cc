// Tests of the scanner's block reads and their CR LF handling.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scan_fixture.h"
#include "scan_read.h"

namespace {

// Reads all of `bytes` in blocks of at most `block` bytes, with the
// file's size given when `sized`.
std::string read_all(const std::string& bytes, size_t block, bool sized) {
  scan_fixture::TempFile file(bytes);
  SourceFile f;
  f.fd = open(file.path().c_str(), O_RDONLY);
  if (sized) f.size = bytes.size();
  EXPECT_GE(f.fd, 0);
  std::string out;
  std::vector<char> buf(block);
  for (;;) {
    long n = scan_read(&f, buf.data(), block);
    EXPECT_GE(n, 0);
    if (n <= 0) break;
    EXPECT_LE(size_t(n), block);
    out.append(buf.data(), size_t(n));
  }
  // Every byte of the file was read from it once, the dropped ones too.
  EXPECT_EQ(f.read, bytes.size()) << block;
  close(f.fd);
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
      {"\r\r\n\r\r\n", "\r\n\r\n"},
      {"\n\r", "\n\r"},
      {"x\r\ny\rz\r\n\r", "x\ny\rz\n\r"},
      {"", ""},
  };
  for (const Case& c : cases)
    for (size_t block = 1; block <= c.input.size() + 1; ++block)
      for (bool sized : {false, true})
        EXPECT_EQ(read_all(c.input, block, sized), c.output) << block << (sized ? " sized" : "");
}

TEST(ScanRead, EndsAtTheSizeWithoutAReadAndReadsToTheEndWithoutOne) {
  // A pipe whose writer stays open: a read past its bytes would fail
  // (nothing to read without waiting), so the end at the size takes none.
  // A size of 0 is no size: the reads go on to the end.
  for (size_t size : {size_t(0), size_t(6)}) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    ASSERT_EQ(write(fds[1], "ab\r\ncd", 6), 6);
    SourceFile f;
    f.fd = fds[0];
    f.size = size;
    char buf[16];
    EXPECT_EQ(scan_read(&f, buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf, 5), "ab\ncd");
    EXPECT_EQ(scan_read(&f, buf, sizeof buf), size ? 0 : -1) << size;
    close(fds[1]);
    if (!size) {
      EXPECT_EQ(scan_read(&f, buf, sizeof buf), 0);
    }
    close(fds[0]);
  }
}

TEST(ScanRead, FailedReadIsReported) {
  SourceFile dir;
  dir.fd = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir.fd, 0);
  char buf[16];
  EXPECT_EQ(scan_read(&dir, buf, sizeof buf), -1);
  close(dir.fd);
}

}  // namespace
