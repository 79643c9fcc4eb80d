// line_count: newlines counted sixteen bytes at a time where SSE2 is there.
#include "line_count.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

size_t count_newlines(const char* text, size_t size) {
  size_t lines = 0;
  size_t i = 0;
#ifdef __SSE2__
  // Each byte lane counts the newlines of its column, up to 255 blocks at a
  // time, before the lanes are summed.
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= size) {
    __m128i counts = zero;
    const size_t end = std::min(size, i + 255 * 16);
    for (; i + 16 <= end; i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(v, newline));
    }
    __m128i sums = _mm_sad_epu8(counts, zero);
    lines += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; i < size; ++i) lines += text[i] == '\n';
  return lines;
}
