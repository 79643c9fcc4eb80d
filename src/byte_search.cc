// byte_search: with SSE2, each block of sixteen bytes is compared with every
// byte of the set at once, and the first hit found from the mask of the
// block; the bytes left over at the end, and machines without SSE2, go one
// at a time.
#include "byte_search.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

ByteSet::ByteSet(std::string_view bytes) : count_(bytes.size()) {
  for (size_t k = 0; k < count_; ++k) {
    std::memset(splat_[k], static_cast<unsigned char>(bytes[k]), sizeof splat_[k]);
    in_set_[static_cast<unsigned char>(bytes[k])] = true;
  }
}

const char* ByteSet::find(const char* p, const char* end) const {
#ifdef __SSE2__
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_cmpeq_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(splat_[0])));
    for (size_t k = 1; k < count_; ++k)
      hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(splat_[k]))));
    if (int bits = _mm_movemask_epi8(hit)) return p + __builtin_ctz(unsigned(bits));
  }
#endif
  for (; p != end; ++p)
    if (in_set_[static_cast<unsigned char>(*p)]) return p;
  return end;
}

size_t count_byte(const char* p, const char* end, char c) {
  size_t n = 0;
#ifdef __SSE2__
  const __m128i splat = _mm_set1_epi8(c);
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    n += size_t(__builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, splat)))));
  }
#endif
  for (; p != end; ++p) n += *p == c;
  return n;
}
