// scan_read: block reads for the scanner, with CR LF turned into LF.
#include "scan_read.h"

#include <cerrno>

namespace {

// fread that retries reads interrupted by a signal; -1 on a real failure.
long read_block(FILE* stream, char* buf, size_t max_size) {
  for (;;) {
    errno = 0;
    size_t n = std::fread(buf, 1, max_size, stream);
    if (n != 0 || !std::ferror(stream)) return long(n);
    if (errno != EINTR) return -1;
    std::clearerr(stream);
  }
}

}  // namespace

long scan_read(FILE* stream, char* buf, size_t max_size) {
  long n = read_block(stream, buf, max_size);
  if (n <= 0) return n;
  long out = 0;
  for (long i = 0; i < n; ++i) {
    if (buf[i] == '\r' && i + 1 < n && buf[i + 1] == '\n') continue;
    buf[out++] = buf[i];
  }
  // A CR at the end of the block: look at the first byte of the next one.
  if (buf[out - 1] == '\r') {
    int next = std::getc(stream);
    if (next == '\n') {
      buf[out - 1] = '\n';
    } else if (next != EOF) {
      std::ungetc(next, stream);
    } else if (std::ferror(stream)) {
      return -1;
    }
  }
  return out;
}
