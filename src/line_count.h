// line_count: counting the newlines of a stretch of text, fast.
#pragma once

#include <cstddef>

/// The number of newline bytes in text[0, size).
size_t count_newlines(const char* text, size_t size);
