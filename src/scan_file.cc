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
  if (dir_fd_ >= 0) close(dir_fd_);
}

int FileScanner::open_file(const std::string& path, size_t* size) {
  size_t slash = path.rfind('/');
  // A name with no directory, or right below "/", is looked up as it is.
  if (slash == std::string::npos || slash == 0 || slash + 1 == path.size())
    return open_regular(AT_FDCWD, path.c_str(), size);
  std::string_view dir(path.data(), slash);
  if (dir != dir_) {
    if (dir_fd_ >= 0) close(dir_fd_);
    dir_.assign(dir);
    // O_PATH asks for no right to read the directory: only to search it,
    // as the open of the whole path does.
    dir_fd_ = open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (dir_fd_ >= 0) {
    int fd = open_regular(dir_fd_, path.c_str() + slash + 1, size);
    if (fd >= 0) return fd;
  }
  // Whatever made that fail, the whole path decides, as it always has.
  return open_regular(AT_FDCWD, path.c_str(), size);
}

ScanResult FileScanner::scan(const std::string& path) {
  ScanResult result;
  ScanContext ctx;
  ctx.rules = &rules_;
  ctx.path = path;
  ctx.limits = limits_;
  ctx.readers = readers_;
  ctx.file.fd = open_file(path, &ctx.file.size);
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
