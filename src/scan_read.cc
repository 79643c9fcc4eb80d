// scan_read: block reads for the scanner, with CR LF turned into LF.
#include "scan_read.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// read that retries reads interrupted by a signal; -1 on a real failure.
long read_block(int fd, char* buf, size_t max_size) {
  for (;;) {
    ssize_t n = read(fd, buf, max_size);
    if (n >= 0 || errno != EINTR) return long(n);
  }
}

// Drops every CR of buf[0, n) that a LF follows inside the block, moving
// the stretches between them down in place; returns the new length.
size_t drop_cr_before_lf(char* buf, size_t n) {
  char* end = buf + n;
  char* cr = static_cast<char*>(std::memchr(buf, '\r', n));
  if (!cr) return n;
  char* out = cr;
  char* at = cr;
  while (at != end) {
    // `at` is a CR: drop it when a LF follows.
    if (at + 1 != end && at[1] == '\n') ++at;
    char* next = static_cast<char*>(std::memchr(at + 1, '\r', size_t(end - at - 1)));
    char* stop = next ? next : end;
    std::memmove(out, at, size_t(stop - at));
    out += stop - at;
    at = stop;
  }
  return size_t(out - buf);
}

}  // namespace

long scan_read(SourceFile* file, char* buf, size_t max_size) {
  if (max_size == 0) return 0;
  // A pseudo-file may show a size of 0 and yet hold bytes: only a size
  // above 0 tells the end.
  if (file->held < 0 && file->size != 0 && file->read >= file->size) return 0;
  long n = 0;
  if (file->held >= 0) {
    buf[n++] = char(file->held);
    file->held = -1;
  }
  long got = read_block(file->fd, buf + n, max_size - size_t(n));
  if (got < 0) return -1;
  file->read += size_t(got);
  n += got;
  if (n == 0) return 0;
  long out = long(drop_cr_before_lf(buf, size_t(n)));
  // A CR at the end of the block: look at the first byte of the next one.
  if (buf[out - 1] == '\r') {
    char next;
    long more = read_block(file->fd, &next, 1);
    if (more < 0) return -1;
    file->read += size_t(more);
    if (more == 1 && next == '\n') {
      buf[out - 1] = '\n';
    } else if (more == 1) {
      file->held = static_cast<unsigned char>(next);
    }
  }
  return out;
}
