// byte_search: finding bytes of a small set in text, and counting a byte,
// sixteen bytes at a time where the machine allows.
#pragma once

#include <cstddef>
#include <string_view>

/// Whether this machine runs AVX2 code: the searches then take thirty-two
/// bytes at a time.
bool machine_has_avx2();

/// A set of one to eight bytes to look for.
class ByteSet {
 public:
  template <size_t N>
  explicit ByteSet(const char (&bytes)[N]) : ByteSet(std::string_view(bytes, N - 1)) {
    static_assert(N >= 2 && N <= 9, "a set of one to eight bytes");
  }

  /// The first byte of [p, end) in the set, or end.
  const char* find(const char* p, const char* end) const;
  char* find(char* p, char* end) const {
    return const_cast<char*>(find(static_cast<const char*>(p), end));
  }
  /// The first byte `first` of [p, end) that a byte of the set follows
  /// inside the range, or end.
  const char* find_before(char first, const char* p, const char* end) const;

 private:
  explicit ByteSet(std::string_view bytes);

  alignas(16) unsigned char splat_[8][16];
  size_t count_ = 0;
  bool in_set_[256] = {};
};

/// How many bytes of [p, end) are `c`.
size_t count_byte(const char* p, const char* end, char c);
