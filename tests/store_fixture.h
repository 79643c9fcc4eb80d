// store_fixture: what the tests of page writing read back: the names in a
// directory, and what a run printed to a stream in memory.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace store_fixture {

/// The names in the directory `dir`, temporary files included.
inline std::set<std::string> files_in(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

/// A stream that writes into memory; text() is what was written so far.
class MemoryStream {
 public:
  MemoryStream() : file_(open_memstream(&buffer_, &size_)) {}
  ~MemoryStream() {
    std::fclose(file_);
    std::free(buffer_);
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  std::FILE* file() { return file_; }
  std::string text() {
    std::fflush(file_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};

/// While it lives, a file of this process may grow to `bytes` only: a
/// write past that fails (with SIGXFSZ ignored) instead of ending the
/// process. The limit and the signal's handling before are put back at its
/// end.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ok_ = getrlimit(RLIMIT_FSIZE, &before_) == 0;
    struct rlimit small = before_;
    small.rlim_cur = bytes;
    xfsz_ = std::signal(SIGXFSZ, SIG_IGN);
    ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, xfsz_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  /// Whether the limit is set.
  bool ok() const { return ok_; }

 private:
  struct rlimit before_;
  void (*xfsz_)(int);
  bool ok_;
};

}  // namespace store_fixture
