// byte_search: with SSE2, each block of sixteen bytes is compared with every
// byte of the set at once, and the first hit found from the mask of the
// block; the bytes left over at the end, and machines without SSE2, go one
// at a time.
#include "byte_search.h"

#include <cstring>
#include <iterator>
// clang's C++ takes no _Bool, which the C library's header of processor
// features declares its look-ups with.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
#define KIVRA_LIBC_CPU_FEATURES 1
#include <sys/platform/x86.h>
#endif
#ifdef __SSE2__
#include <immintrin.h>
#endif

ByteSet::ByteSet(std::string_view bytes) : count_(bytes.size()) {
  // The rows past the set repeat its first byte, so that a search may
  // compare a fixed number of rows.
  for (size_t k = 0; k < std::size(splat_); ++k)
    std::memset(splat_[k], static_cast<unsigned char>(bytes[k < count_ ? k : 0]), sizeof splat_[k]);
  for (char c : bytes) in_set_[static_cast<unsigned char>(c)] = true;
}

bool machine_has_avx2() {
#if defined(KIVRA_LIBC_CPU_FEATURES)
  // What the C library found of the processor as the program started
  // (usable: supported by the processor and enabled by the kernel).
  // Asking the processor again, as the compiler's own check does, takes a
  // tenth of a millisecond on a virtual machine, where each question traps.
  return CPU_FEATURE_ACTIVE(AVX2);
#elif defined(__x86_64__) && defined(__GNUC__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
#else
  return false;
#endif
}

#ifdef __SSE2__
namespace {

// The first byte of [p, end) equal to one of the first N rows of `splat`,
// sixteen bytes at a time; where fewer than sixteen are left, that point.
template <size_t N>
const char* find_rows(const unsigned char (*splat)[16], const char* p, const char* end) {
  __m128i rows[N];
  for (size_t k = 0; k < N; ++k) rows[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(splat[k]));
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_cmpeq_epi8(v, rows[0]);
    for (size_t k = 1; k < N; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, rows[k]));
    if (int bits = _mm_movemask_epi8(hit)) return p + __builtin_ctz(unsigned(bits));
  }
  return p;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KIVRA_BYTES_AVX2 1
// The same, thirty-two bytes at a time, where the machine has AVX2; where
// fewer than thirty-two are left, that point.
template <size_t N>
__attribute__((target("avx2"))) const char* find_rows_avx2(const unsigned char (*splat)[16], const char* p,
                                                           const char* end) {
  __m256i rows[N];
  for (size_t k = 0; k < N; ++k) rows[k] = _mm256_set1_epi8(static_cast<char>(splat[k][0]));
  for (; end - p >= 32; p += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i hit = _mm256_cmpeq_epi8(v, rows[0]);
    for (size_t k = 1; k < N; ++k) hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(v, rows[k]));
    if (unsigned bits = unsigned(_mm256_movemask_epi8(hit))) return p + __builtin_ctz(bits);
  }
  return p;
}

const bool kHasAvx2 = machine_has_avx2();
#endif

}  // namespace
#endif

const char* ByteSet::find(const char* p, const char* end) const {
#ifdef KIVRA_BYTES_AVX2
  if (kHasAvx2 && end - p >= 32)
    p = count_ <= 4 ? find_rows_avx2<4>(splat_, p, end) : find_rows_avx2<8>(splat_, p, end);
#endif
#ifdef __SSE2__
  // A byte found is in the set, so the loop below stops at it at once.
  p = count_ <= 4 ? find_rows<4>(splat_, p, end) : find_rows<8>(splat_, p, end);
#endif
  for (; p != end; ++p)
    if (in_set_[static_cast<unsigned char>(*p)]) return p;
  return end;
}

#ifdef __SSE2__
namespace {

// The first byte `first` of [p, end) that a byte of the first N rows of
// `splat` follows, sixteen at a time; where fewer than seventeen bytes are
// left, that point.
template <size_t N>
const char* find_rows_before(char first, const unsigned char (*splat)[16], const char* p,
                             const char* end) {
  const __m128i lead = _mm_set1_epi8(first);
  __m128i rows[N];
  for (size_t k = 0; k < N; ++k) rows[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(splat[k]));
  for (; end - p >= 17; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    __m128i hit = _mm_cmpeq_epi8(next, rows[0]);
    for (size_t k = 1; k < N; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(next, rows[k]));
    hit = _mm_and_si128(hit, _mm_cmpeq_epi8(v, lead));
    if (int bits = _mm_movemask_epi8(hit)) return p + __builtin_ctz(unsigned(bits));
  }
  return p;
}

#ifdef KIVRA_BYTES_AVX2
// The same, thirty-two at a time, where the machine has AVX2; where fewer
// than thirty-three bytes are left, that point.
template <size_t N>
__attribute__((target("avx2"))) const char* find_rows_before_avx2(char first, const unsigned char (*splat)[16],
                                                                  const char* p, const char* end) {
  const __m256i lead = _mm256_set1_epi8(first);
  __m256i rows[N];
  for (size_t k = 0; k < N; ++k) rows[k] = _mm256_set1_epi8(static_cast<char>(splat[k][0]));
  for (; end - p >= 33; p += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    __m256i hit = _mm256_cmpeq_epi8(next, rows[0]);
    for (size_t k = 1; k < N; ++k) hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(next, rows[k]));
    hit = _mm256_and_si256(hit, _mm256_cmpeq_epi8(v, lead));
    if (unsigned bits = unsigned(_mm256_movemask_epi8(hit))) return p + __builtin_ctz(bits);
  }
  return p;
}
#endif

}  // namespace
#endif

const char* ByteSet::find_before(char first, const char* p, const char* end) const {
#ifdef KIVRA_BYTES_AVX2
  if (kHasAvx2 && end - p >= 33)
    p = count_ <= 4 ? find_rows_before_avx2<4>(first, splat_, p, end)
                    : find_rows_before_avx2<8>(first, splat_, p, end);
#endif
#ifdef __SSE2__
  p = count_ <= 4 ? find_rows_before<4>(first, splat_, p, end)
                  : find_rows_before<8>(first, splat_, p, end);
#endif
  for (; end - p >= 2; ++p)
    if (*p == first && in_set_[static_cast<unsigned char>(p[1])]) return p;
  return end;
}

#ifdef __SSE2__
namespace {

// The sum of the sixteen bytes of `v`.
size_t byte_sum(__m128i v) {
  __m128i s = _mm_sad_epu8(v, _mm_setzero_si128());
  return size_t(_mm_cvtsi128_si32(s)) + size_t(_mm_extract_epi16(s, 4));
}

#ifdef KIVRA_BYTES_AVX2
// The same count over thirty-two bytes at a time, where the machine has
// AVX2; the bytes left when fewer are, at *rest.
__attribute__((target("avx2"))) size_t byte_sum_avx2(__m256i v) {
  __m256i s = _mm256_sad_epu8(v, _mm256_setzero_si256());
  return size_t(_mm256_extract_epi64(s, 0)) + size_t(_mm256_extract_epi64(s, 1)) +
         size_t(_mm256_extract_epi64(s, 2)) + size_t(_mm256_extract_epi64(s, 3));
}

__attribute__((target("avx2"))) size_t count_byte_avx2(const char* p, const char* end, char c,
                                                       const char** rest) {
  size_t n = 0;
  const __m256i splat = _mm256_set1_epi8(c);
  __m256i counts = _mm256_setzero_si256();
  int blocks = 0;
  for (; end - p >= 32; p += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    counts = _mm256_sub_epi8(counts, _mm256_cmpeq_epi8(v, splat));
    if (++blocks == 255) {
      n += byte_sum_avx2(counts);
      counts = _mm256_setzero_si256();
      blocks = 0;
    }
  }
  *rest = p;
  return n + byte_sum_avx2(counts);
}
#endif

}  // namespace
#endif

size_t count_byte(const char* p, const char* end, char c) {
  size_t n = 0;
#ifdef KIVRA_BYTES_AVX2
  if (kHasAvx2 && end - p >= 32) n = count_byte_avx2(p, end, c, &p);
#endif
#ifdef __SSE2__
  // Each lane counts its matches up to 255, then the lanes are summed.
  const __m128i splat = _mm_set1_epi8(c);
  __m128i counts = _mm_setzero_si128();
  int blocks = 0;
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(v, splat));
    if (++blocks == 255) {
      n += byte_sum(counts);
      counts = _mm_setzero_si128();
      blocks = 0;
    }
  }
  n += byte_sum(counts);
#endif
  for (; p != end; ++p) n += *p == c;
  return n;
}
