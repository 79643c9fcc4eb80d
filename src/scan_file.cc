// scan_file: opening a source file and running the scanner over it.
#include "scan_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "scan_actions.h"

int open_regular(int dir_fd, const char* name, size_t* size) {
  // Without O_NONBLOCK the open of a FIFO would wait for a writer; reads
  // of a regular file never wait, so the flag may stay.
  int fd = openat(dir_fd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  if (size) *size = size_t(st.st_size);
  return fd;
}

FileScanner::~FileScanner() {
  if (state_) rules_.destroy(state_);
}

ScanResult FileScanner::scan(const std::string& path) {
  ScanResult result;
  ScanContext ctx;
  ctx.rules = &rules_;
  ctx.path = path;
  ctx.limits = limits_;
  ctx.readers = readers_;
  ctx.file.fd = open_regular(AT_FDCWD, path.c_str(), &ctx.file.size);
  if (ctx.file.fd < 0) {
    result.failure = KV_CHECK_FAILURE("kivra", "yyin");
    return result;
  }
  try {
    if (!state_) state_ = rules_.create();
    rules_.scan(state_, ctx);
    // What is pending at the end of the file belongs to this file.
    commit_entity(ctx);
    result.record = std::move(ctx.record);
  } catch (const ScanFailure& f) {
    result.failure = RunError{std::string(f.what()) + "\n", f.status};
  } catch (const std::bad_alloc&) {
    result.failure = RunError{"kivra: " + path + ": out of memory\n", 1};
  }
  if (result.failure && state_) {
    // A scan that failed may leave its state half done.
    rules_.destroy(state_);
    state_ = nullptr;
  }
  close(ctx.file.fd);
  result.bytes_read = ctx.file.read;
  return result;
}
