// text: appending to byte vectors, the way every text of the program grows.
#pragma once

#include <cstring>
#include <string_view>

#include "zoka/vector/vector.h"

/// Appends `n` bytes to the byte vector `v`.
inline void text_append(vector* v, const void* bytes, uint32_t n) {
  uint32_t at = vector_makeroom(v, n, v->len, 1);
  if (n != 0) std::memcpy(vector_bytes(v) + at, bytes, n);
}

/// Appends the bytes of `s` to the byte vector `v`.
inline void text_append(vector* v, std::string_view s) {
  text_append(v, s.data(), uint32_t(s.size()));
}

/// Appends one byte to the byte vector `v`.
inline void text_append_byte(vector* v, unsigned char c) {
  uint32_t at = vector_makeroom(v, 1, v->len, 1);
  vector_bytes(v)[at] = c;
}

/// Empties the byte vector `v`, keeping its storage.
inline void text_clear(vector* v) { vector_resize(v, 0, 1); }

/// The bytes of `v` as a view (valid until `v` changes).
inline std::string_view text_view(const vector* v) {
  return {static_cast<const char*>(v->data), v->len};
}
