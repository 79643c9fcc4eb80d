// line_count: newlines counted sixteen bytes at a time where SSE2 is there.
#include "line_count.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

size_t count_newlines(const char* text, size_t size) {
  size_t lines = 0;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i newline = _mm_set1_epi8('\n');
  for (; i + 16 <= size; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    lines += size_t(__builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, newline)))));
  }
#endif
  for (; i < size; ++i) lines += text[i] == '\n';
  return lines;
}
