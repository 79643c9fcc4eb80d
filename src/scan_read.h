// scan_read: the scanner's input routine, reading a source file in blocks.
#pragma once

#include <cstddef>

/// A source file open for the scan, read through scan_read.
struct SourceFile {
  int fd = -1;
  /// A byte read ahead to see what follows a carriage return at the end of
  /// a block; -1 when there is none.
  int held = -1;
  /// Bytes read from the file so far.
  size_t read = 0;
  /// The file's size when it was opened, if known and not 0: once that
  /// much is read, the file is at its end without a read to tell.
  size_t size = 0;
};

/// Reads up to `max_size` bytes of `file` into `buf` and returns how many
/// it stored (0 at the end of the file, or once its size is read), or -1
/// when the read failed. Every
/// carriage return that directly precedes a newline is dropped, also when
/// the carriage return ends one block and the newline begins the next.
long scan_read(SourceFile* file, char* buf, size_t max_size);
