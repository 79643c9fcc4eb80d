// scan_file: the scan of one source file into the record of what it
// documents. The run, the tests and the benchmark all scan through it.
#pragma once

#include <optional>
#include <string>

#include "run_error.h"
#include "scan_record.h"
#include "scanner.h"

/// What scanning one file gave: its record, or why the run must stop.
struct ScanResult {
  FileRecord record;
  std::optional<RunError> failure;
  /// Bytes read from the file.
  size_t bytes_read = 0;
};

/// Opens `name` (in the directory open as `dir_fd`, or AT_FDCWD) for
/// reading when it names a regular file (after links); -1 otherwise. A
/// directory, FIFO, socket or device counts as a file that can't be opened,
/// so no open blocks and no read goes on for ever. With `size`, the
/// file's size goes there.
int open_regular(int dir_fd, const char* name, size_t* size = nullptr);

/// Scans files one after another with one scanner, so that its buffer is
/// made once: one per thread that scans. It keeps the directory of the last
/// file open, so that a file beside it is opened by its own name: the walk
/// hands over a directory's files one after another, and a whole path
/// looked up again for each costs more than its open.
class FileScanner {
 public:
  explicit FileScanner(const ScanRules& rules, ScanLimits limits = {},
                       const CReaders* readers = nullptr)
      : rules_(rules), limits_(limits), readers_(readers) {}
  ~FileScanner();
  FileScanner(const FileScanner&) = delete;
  FileScanner& operator=(const FileScanner&) = delete;

  /// Scans the file `path`. A file that can't be opened stops the run
  /// through the check "yyin".
  ScanResult scan(const std::string& path);

 private:
  const ScanRules& rules_;
  ScanLimits limits_;
  const CReaders* readers_;
  void* state_ = nullptr;
  // The directory of the last file scanned, as its path names it (empty
  // before the first), and a descriptor of it (-1 when it could not be
  // opened).
  std::string dir_;
  int dir_fd_ = -1;

  // Opens `path` as open_regular does, through the kept directory.
  int open_file(const std::string& path, size_t* size);
};
