// scan_read: the scanner's input routine, reading a source file in blocks.
#pragma once

#include <cstddef>
#include <cstdio>

/// Reads up to `max_size` bytes of `stream` into `buf` and returns how many
/// it stored (0 at the end of the file), or -1 when the read failed. Every
/// carriage return that directly precedes a newline is dropped, also when
/// the carriage return ends one block and the newline begins the next.
long scan_read(FILE* stream, char* buf, size_t max_size);
