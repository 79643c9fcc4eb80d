// walk: the source tree walk by the layout convention and the scan of a file.
#pragma once

#include <cstdio>

/// Walks the directory `dir` depth-first and scans every module file below
/// it under the library and module that the layout convention gives.
void findmod(const char* dir);
/// Scans the source file `path` and commits what is left pending.
void scan_file(const char* path);
/// Opens `path` for reading in text mode; null when that fails or when the
/// path names a directory (which the C library would otherwise open).
FILE* open_readable(const char* path);
